/// @brief The HTML writer THtml.
#include "viewer/thtml.hpp"

#include <functional>
#include <stdexcept>
#include <utility>

#include "platform/streams.hpp"
#include "viewer/testing.hpp"

namespace vantorin {

namespace {

// Build settings of the page-hit counter (compile definitions).
constexpr const char* kCounterProject = VANTORIN_COUNTER_PROJECT;
// The security code and host below, like the project above, are spliced unescaped into the counter
// markup that myend writes.
constexpr const char* kCounterSecurity = VANTORIN_COUNTER_SECURITY;
constexpr const char* kCounterHost = VANTORIN_COUNTER_HOST;

// A function-local static gives Line and SetHtmlLineWriter one shared seam. It starts empty, and
// empty means platform::WriteLine is used.
std::function<bool(platform::Stream&, const std::string&)>& LineWriter() {
  static std::function<bool(platform::Stream&, const std::string&)> write;
  return write;
}

}  // namespace

void THtml::Line(const std::string& text) {
  // Checked before any writer is chosen, so a missing or reset stream is a logic_error rather than
  // a WriteError.
  if (activeStream == nullptr) throw std::logic_error("THtml: no active stream to write to");
  const auto& write = LineWriter();
  // A set seam replaces platform::WriteLine entirely. A false result from either becomes
  // WriteError, and lines already written stay on the stream, so the page is left partial.
  if (!(write ? write(*activeStream, text) : platform::WriteLine(*activeStream, text))) {
    throw WriteError("THtml: a line could not be written");
  }
}

void THtml::SetActiveStream(platform::Stream* stream) { activeStream = stream; }

// Header closes the head itself, so BodyHead can follow directly.
void THtml::Header(const std::string& /*title*/) {
  Line("<html>");
  Line("<head>");
  Line("<title>Vantorin V2.0.1</title>");
  Line("</head>");
}

void THtml::BodyHead() { Line("<body>"); }

void THtml::HeadHead(int level, const std::string& align) {
  // Level is not range-checked. For example, level 2 with align "center" gives "<h2
  // align='center'>", and with an empty align gives "<h2>".
  const std::string head = "<h" + std::to_string(level);
  Line(align.empty() ? head + ">" : head + " align='" + align + "'>");
}

void THtml::Break() { Line("<br>"); }
void THtml::StrongHead() { Line("<strong>"); }
void THtml::StrongFoot() { Line("</strong>"); }
void THtml::BigHead() { Line("<big>"); }
void THtml::BigFoot() { Line("</big>"); }
void THtml::EmpHead() { Line("<em>"); }
void THtml::EmpFoot() { Line("</em>"); }
void THtml::ItalicHead() { Line("<i>"); }
void THtml::ItalicFoot() { Line("</i>"); }
void THtml::SmallHead() { Line("<small>"); }
void THtml::SmallFoot() { Line("</small>"); }
void THtml::SubHead() { Line("<sub>"); }
void THtml::SubFoot() { Line("</sub>"); }
void THtml::SupHead() { Line("<sup>"); }
void THtml::SupFoot() { Line("</sup>"); }
void THtml::PreHead() { Line("<pre>"); }
void THtml::PreFoot() { Line("</pre>"); }
void THtml::varHead() { Line("<var>"); }
void THtml::VarFoot() { Line("</var>"); }
void THtml::acronHead(const std::string& title) { Line("<acronym title='" + title + "'>"); }
void THtml::AcronFoot() { Line("</acronym>"); }
void THtml::QuoteHead() { Line("<blockquote>"); }
void THtml::QuoteFoot() { Line("</blockquote>"); }

void THtml::LinkHeadTar(const std::string& href, const std::string& target) {
  Line("<a href='" + href + "' target='" + target + "'>");
}

void THtml::LinkHead(const std::string& href) { Line("<a href='" + href + "'>"); }
void THtml::SectionHead(const std::string& name) { Line("<a name='" + name + "'>"); }

// The size count drives both loops. sizes {30,70} with kind "cols" gives "<frameset
// cols='30%,70%'>" and two frames. srcs and names are read with at(), so a shorter vector throws
// std::out_of_range after the opening line and earlier frames are written. Empty sizes give an
// empty list and no frames.
void THtml::FrameSet(const std::string& kind, const std::vector<int>& sizes, const std::vector<std::string>& srcs,
                     const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i > 0) list += ",";
    list += std::to_string(sizes[i]) + "%";
  }
  Line("<frameset " + kind + "='" + list + "'>");
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    std::string frame = "<frame src='" + srcs.at(i) + "'";
    // The at() call range-checks i, so the names[i] that follows is in range.
    if (!names.at(i).empty()) frame += " name='" + names[i] + "'";
    Line(frame + ">");
  }
  Line("</frameset>");
}

void THtml::FrameSetRow(const std::vector<int>& sizes, const std::vector<std::string>& srcs,
                        const std::vector<std::string>& names) {
  FrameSet("rows", sizes, srcs, names);
}

void THtml::ListHead() { Line("<ul>"); }
void THtml::ListFoot() { Line("</ul>"); }
void THtml::ItemHead() { Line("<li>"); }
void THtml::ItemFoot() { Line("</li>"); }

void THtml::FrameSetCol(const std::vector<int>& sizes, const std::vector<std::string>& srcs,
                        const std::vector<std::string>& names) {
  FrameSet("cols", sizes, srcs, names);
}

void THtml::LinkFoot() { Line("</a>"); }

void THtml::Image(int border, const std::string& src, int width, int height, const std::string& align) {
  // The closing quote of each value comes with the next piece. Border 0, src "a.png", empty align,
  // width 10 and height 20 give "<img border='0' src='a.png' width='10' height='20'>".
  std::string image = "<img border='" + std::to_string(border) + "' src='" + src;
  if (!align.empty()) image += "' align='" + align;
  Line(image + "' width='" + std::to_string(width) + "' height='" + std::to_string(height) + "'>");
}

void THtml::HRule() { Line("<hr>"); }
void THtml::HeadFoot(int level) { Line("</h" + std::to_string(level) + ">"); }
void THtml::ParaHead() { Line("<p>"); }
void THtml::ParaFoot() { Line("</p>"); }
void THtml::Text(const std::string& text) { Line(text); }
void THtml::BoldText(const std::string& text) { Line("<b>" + text + "</b>"); }
void THtml::BodyFoot() { Line("</body>"); }
void THtml::Footer() { Line("</html>"); }

// If a write fails partway, WriteError leaves only the first part of the block on the page.
void THtml::myend() {
  const std::string project = kCounterProject;
  const std::string security = kCounterSecurity;
  // The host gets an https prefix here, and this one site string is reused for the script source,
  // the link and the image.
  const std::string site = std::string("https://") + kCounterHost;
  Line("<!-- page-hit counter -->");
  Line("<script type=\"text/javascript\">");
  // The project value is written unquoted into the script, while the security code below is
  // quoted.
  Line("var sc_project=" + project + ";");
  Line("var sc_invisible=1;");
  Line("var sc_security=\"" + security + "\";");
  Line("</script>");
  Line("<script type=\"text/javascript\" src=\"" + site + "/counter/counter.js\"></script>");
  Line("<noscript><div class=\"counter\">");
  Line("<a title=\"page-hit counter\" href=\"" + site + "/\" target=\"_blank\">");
  // The image path is site, project, "0", security and "1", joined by slashes, with a trailing
  // slash.
  Line("<img class=\"counter\" src=\"" + site + "/" + project + "/0/" + security + "/1/\" alt=\"page-hit counter\">");
  Line("</a>");
  Line("</div></noscript>");
  Line("<!-- end of page-hit counter -->");
}

namespace testing {
void SetHtmlLineWriter(std::function<bool(platform::Stream&, const std::string&)> write) {
  // The writer is moved into the shared slot. Passing an empty function restores
  // platform::WriteLine, because Line tests the slot for emptiness.
  LineWriter() = std::move(write);
}
}  // namespace testing

}  // namespace vantorin
