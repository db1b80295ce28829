/// @brief The lines that THtml calls write, read back from a file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/streams.hpp"
#include "tests/support/files.hpp"
#include "viewer/thtml.hpp"

namespace vantorin::testing {

/// Splits bytes written by WriteLine into lines; every line must end in CR LF.
inline std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start != bytes.size()) lines.push_back("<missing CR LF>" + bytes.substr(start));
  return lines;
}

/// Runs `write` with THtml writing into a fresh file; the lines it wrote.
inline std::vector<std::string> WrittenLines(const std::function<void()>& write) {
  TempFolder folder;
  const std::string path = folder / "out.html";
  platform::StreamPtr stream = platform::WriteFile(path);
  THtml::SetActiveStream(stream.get());
  write();
  THtml::SetActiveStream(nullptr);
  platform::CloseFile(stream);
  return SplitCrLf(ReadBytes(path));
}

}  // namespace vantorin::testing
