/// @brief THtml: every member's lines, the framesets and the counter block.
#include "viewer/thtml.hpp"

#include <gtest/gtest.h>

#include "tests/viewer/written_lines.hpp"

namespace vantorin {
namespace {

using Lines = std::vector<std::string>;
using testing::WrittenLines;

// Each case runs its call while WrittenLines captures the output lines and compares them with the
// expected list. Header writes a fixed title whatever argument it gets. Image writes align only
// when it is non-empty, between src and width, and writes width and height as given, so -1 and 0
// appear unchanged.
TEST(THtml, EachMemberWritesItsLines) {
  const struct {
    const char* member;
    std::function<void()> call;
    // Expected output, one entry per written line; an empty call output such as Text("") still
    // gives one empty line.
    Lines lines;
  } cases[] = {
      {"Header", [] { THtml::Header("ignored title"); },
       {"<html>", "<head>", "<title>Vantorin V2.0.1</title>", "</head>"}},
      {"BodyHead", THtml::BodyHead, {"<body>"}},
      {"HeadHead", [] { THtml::HeadHead(2, ""); }, {"<h2>"}},
      {"HeadHead align", [] { THtml::HeadHead(1, "center"); }, {"<h1 align='center'>"}},
      {"Break", THtml::Break, {"<br>"}},
      {"Strong", [] { THtml::StrongHead(); THtml::StrongFoot(); }, {"<strong>", "</strong>"}},
      {"Big", [] { THtml::BigHead(); THtml::BigFoot(); }, {"<big>", "</big>"}},
      {"Emp", [] { THtml::EmpHead(); THtml::EmpFoot(); }, {"<em>", "</em>"}},
      {"Italic", [] { THtml::ItalicHead(); THtml::ItalicFoot(); }, {"<i>", "</i>"}},
      {"Small", [] { THtml::SmallHead(); THtml::SmallFoot(); }, {"<small>", "</small>"}},
      {"Sub", [] { THtml::SubHead(); THtml::SubFoot(); }, {"<sub>", "</sub>"}},
      {"Sup", [] { THtml::SupHead(); THtml::SupFoot(); }, {"<sup>", "</sup>"}},
      {"Pre", [] { THtml::PreHead(); THtml::PreFoot(); }, {"<pre>", "</pre>"}},
      {"Var", [] { THtml::varHead(); THtml::VarFoot(); }, {"<var>", "</var>"}},
      {"Acron", [] { THtml::acronHead("HyperText"); THtml::AcronFoot(); },
       {"<acronym title='HyperText'>", "</acronym>"}},
      {"Quote", [] { THtml::QuoteHead(); THtml::QuoteFoot(); }, {"<blockquote>", "</blockquote>"}},
      {"LinkHeadTar", [] { THtml::LinkHeadTar("a.htm", "_blank"); }, {"<a href='a.htm' target='_blank'>"}},
      {"LinkHead", [] { THtml::LinkHead("b.htm"); }, {"<a href='b.htm'>"}},
      {"SectionHead", [] { THtml::SectionHead("top"); }, {"<a name='top'>"}},
      {"List", [] { THtml::ListHead(); THtml::ItemHead(); THtml::ItemFoot(); THtml::ListFoot(); },
       {"<ul>", "<li>", "</li>", "</ul>"}},
      {"LinkFoot", THtml::LinkFoot, {"</a>"}},
      {"Image", [] { THtml::Image(0, "p.png", 32, 16, ""); },
       {"<img border='0' src='p.png' width='32' height='16'>"}},
      {"Image align", [] { THtml::Image(2, "p.png", -1, 0, "left"); },
       {"<img border='2' src='p.png' align='left' width='-1' height='0'>"}},
      {"HRule", THtml::HRule, {"<hr>"}},
      {"HeadFoot", [] { THtml::HeadFoot(3); }, {"</h3>"}},
      {"Para", [] { THtml::ParaHead(); THtml::ParaFoot(); }, {"<p>", "</p>"}},
      // Text arguments are written unchanged, bytes 128..255 included.
      {"Text", [] { THtml::Text("a <b> & \xE9"); }, {"a <b> & \xE9"}},
      {"Text empty", [] { THtml::Text(""); }, {""}},
      {"BoldText", [] { THtml::BoldText("x"); }, {"<b>x</b>"}},
      {"BodyFoot", THtml::BodyFoot, {"</body>"}},
      {"Footer", THtml::Footer, {"</html>"}},
  };
  // Streaming the label into the failure message shows which case failed, since all cases share
  // one loop.
  for (const auto& c : cases) EXPECT_EQ(WrittenLines(c.call), c.lines) << c.member;
}

// Frames follow the size list. Sizes are joined with commas and each gets a '%', so {30, 70}
// becomes '30%,70%'. One frame is written per size, and sources beyond the sizes are skipped, as
// in the cols case. An empty name leaves out the name attribute. With no sizes the attribute is
// empty and no frame is written.
TEST(THtml, FramesetsFollowTheirSizes) {
  const struct {
    const char* what;
    std::function<void()> call;
    Lines lines;
  } cases[] = {
      {"rows", [] { THtml::FrameSetRow({30, 70}, {"top.htm", "main.htm"}, {"top", ""}); },
       {"<frameset rows='30%,70%'>", "<frame src='top.htm' name='top'>", "<frame src='main.htm'>", "</frameset>"}},
      {"cols", [] { THtml::FrameSetCol({100}, {"all.htm", "unused.htm"}, {"", "unused"}); },
       {"<frameset cols='100%'>", "<frame src='all.htm'>", "</frameset>"}},
      {"no sizes", [] { THtml::FrameSetRow({}, {"a.htm"}, {"a"}); }, {"<frameset rows=''>", "</frameset>"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrittenLines(c.call), c.lines) << c.what;
  // With more sizes than sources, here two against one, the call throws std::out_of_range.
  EXPECT_THROW(WrittenLines([] { THtml::FrameSetCol({50, 50}, {"one.htm"}, {"one"}); }), std::out_of_range);
}

// The counter settings come from build-time macros, so the expected lines are built from those
// values rather than literals.
TEST(THtml, CounterBlockCarriesTheBuildSettings) {
  const Lines lines = WrittenLines(THtml::myend);
  // Checking the count of 13 first makes the indexed reads below, up to lines[11], stay in range.
  ASSERT_EQ(lines.size(), 13u);
  const std::string project = VANTORIN_COUNTER_PROJECT;
  const std::string security = VANTORIN_COUNTER_SECURITY;
  const std::string host = VANTORIN_COUNTER_HOST;
  EXPECT_EQ(lines[1], "<script type=\"text/javascript\">");
  EXPECT_EQ(lines[2], "var sc_project=" + project + ";");
  EXPECT_EQ(lines[4], "var sc_security=\"" + security + "\";");
  EXPECT_EQ(lines[6], "<script type=\"text/javascript\" src=\"https://" + host + "/counter/counter.js\"></script>");
  EXPECT_NE(lines[9].find("/" + project + "/0/" + security + "/"), std::string::npos) << lines[9];
  EXPECT_EQ(lines[11], "</div></noscript>");
}

// Once the active stream is set to null, a writing member throws std::logic_error.
TEST(THtml, WritingWithoutAStreamIsRefused) {
  THtml::SetActiveStream(nullptr);
  EXPECT_THROW(THtml::Break(), std::logic_error);
}

}  // namespace
}  // namespace vantorin
