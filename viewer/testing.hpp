/// @brief Test seams of the viewer's libraries: stand-ins for the report
/// file's line writes and its close, so that a test can fail any one of them
/// as a full disk would. Each is off until a test sets it; the program itself
/// never does.
#pragma once

#include <functional>
#include <string>

#include "platform/streams.hpp"

namespace vantorin::testing {

/// While set, THtml writes each line with this instead of platform::WriteLine
/// (same contract: false when the line was not written); null restores it.
void SetHtmlLineWriter(std::function<bool(platform::Stream&, const std::string&)> write);

/// While set, the report is closed with this instead of platform::CloseFile
/// (same contract: the stream left null, false when the close failed); null
/// restores it.
void SetReportCloser(std::function<bool(platform::StreamPtr&)> close);

}  // namespace vantorin::testing
