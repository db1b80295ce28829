/// @brief THtml: writes HTML tags as whole text lines onto one class-wide
/// output stream. Text arguments are written unchanged (no escaping: the
/// caller escapes what it takes from outside), integers in decimal. A member
/// whose line cannot be written (a full disk) throws THtml::WriteError, so
/// that no caller goes on as if the page were whole.
///
/// The whole class is kept on purpose, though the report calls only a few of
/// its members: it is the report's complete HTML vocabulary (every tag pair,
/// framesets, the counter footer), each member tested on its own, so a
/// report laid out differently needs no new writer code.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
class Stream;
}

namespace vantorin {

class THtml {
 public:
  /// A line could not be written to the active stream; the page is incomplete.
  class WriteError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  /// The stream every member writes to; null sets none. The stream must stay
  /// open while members write.
  static void SetActiveStream(platform::Stream* stream);
  /// The head of the page, always with the program's own title. The title
  /// argument belongs to the writer's fixed interface (the report passes its
  /// test name) and is deliberately not used.
  static void Header(const std::string& title);
  static void BodyHead();
  /// "<h" + level + ">", with " align='...'" when align is not empty.
  static void HeadHead(int level, const std::string& align);
  static void Break();
  static void StrongHead();
  static void StrongFoot();
  static void BigHead();
  static void BigFoot();
  static void EmpHead();
  static void EmpFoot();
  static void ItalicHead();
  static void ItalicFoot();
  static void SmallHead();
  static void SmallFoot();
  static void SubHead();
  static void SubFoot();
  static void SupHead();
  static void SupFoot();
  static void PreHead();
  static void PreFoot();
  static void varHead();
  static void VarFoot();
  static void acronHead(const std::string& title);
  static void AcronFoot();
  static void QuoteHead();
  static void QuoteFoot();
  static void LinkHeadTar(const std::string& href, const std::string& target);
  static void LinkHead(const std::string& href);
  static void SectionHead(const std::string& name);
  /// A frameset of rows sized in percent, one frame per size; srcs and names
  /// need at least as many entries as sizes. An empty name gives no name
  /// attribute.
  static void FrameSetRow(const std::vector<int>& sizes, const std::vector<std::string>& srcs,
                          const std::vector<std::string>& names);
  static void ListHead();
  static void ListFoot();
  static void ItemHead();
  static void ItemFoot();
  /// As FrameSetRow, with columns.
  static void FrameSetCol(const std::vector<int>& sizes, const std::vector<std::string>& srcs,
                          const std::vector<std::string>& names);
  static void LinkFoot();
  /// An image; an empty align gives no align attribute.
  static void Image(int border, const std::string& src, int width, int height, const std::string& align);
  static void HRule();
  static void HeadFoot(int level);
  static void ParaHead();
  static void ParaFoot();
  /// The text itself as one line.
  static void Text(const std::string& text);
  static void BoldText(const std::string& text);
  static void BodyFoot();
  static void Footer();
  /// The page-hit counter block (13 lines); its project number, security
  /// code and host are build settings.
  static void myend();

 private:
  static void Line(const std::string& text);
  static void FrameSet(const std::string& kind, const std::vector<int>& sizes, const std::vector<std::string>& srcs,
                       const std::vector<std::string>& names);

  static inline platform::Stream* activeStream = nullptr;
};

}  // namespace vantorin
