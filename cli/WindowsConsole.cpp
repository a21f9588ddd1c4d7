#include "cli/WindowsConsole.h"

#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "calc/Utf8Text.h"
#include "cli/FrameCli.h"

namespace {

// How many bytes wait before they are written: a console line or two, so that long output shows
// as it is made.
constexpr std::size_t kConsoleBatch = 4096;
// The byte-order mark, U+FEFF, in UTF-16.
constexpr wchar_t kByteOrderMark = 0xFEFF;

// The console that the standard handle "which" (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE,
// STD_INPUT_HANDLE) stands for, or null for a file, a pipe, the NUL device or none.
HANDLE StandardConsole(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    return nullptr;
  }
  return handle;
}

// An output stream on the console "console", through a TConsoleBuffer.
class TConsoleStream : public std::ostream {
 public:
  explicit TConsoleStream(HANDLE console) : std::ostream(nullptr), buffer_(console) {
    rdbuf(&buffer_);
  }

 private:
  TConsoleBuffer buffer_;
};

// Passes what is written on to "next", less a byte-order mark at its start, as TConsoleBuffer
// leaves it out: for a terminal that is no console window of Windows' (Wine's on a Unix terminal),
// which would show it as a box too.
class TSkipByteOrderMark : public std::streambuf {
 public:
  explicit TSkipByteOrderMark(std::streambuf* next) : next_(next) {}
  ~TSkipByteOrderMark() override { Release(); }
  TSkipByteOrderMark(const TSkipByteOrderMark&) = delete;
  TSkipByteOrderMark& operator=(const TSkipByteOrderMark&) = delete;

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    std::streamsize at = 0;
    // The first bytes wait while they may be the mark's.
    while (!decided_ && at < count) {
      held_ += text[at++];
      if (std::string_view(kUtf8Mark).starts_with(held_)) {
        if (held_.size() == kUtf8Mark.size()) {
          held_.clear();
          decided_ = true;
        }
        continue;
      }
      if (!Release()) return 0;
    }
    if (at < count && next_->sputn(text + at, count - at) != count - at) return 0;
    return count;
  }
  int sync() override { return Release() ? next_->pubsync() : -1; }

 private:
  static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

  // Writes the bytes held back, which are no mark after all; false where "next" refuses them.
  bool Release() {
    decided_ = decided_ || !held_.empty();
    const auto size = static_cast<std::streamsize>(held_.size());
    const bool written = size == 0 || next_->sputn(held_.data(), size) == size;
    held_.clear();
    return written;
  }

  std::streambuf* next_;
  std::string held_;
  bool decided_ = false;
};

// Whether the program was started in a console window of its own, as a double click in Explorer
// starts a console program, with the console as its standard input: no other process shares the
// console, such as the Command Prompt or PowerShell it was started from.
bool OwnsConsoleAlone() {
  DWORD processes[2] = {};
  return GetConsoleProcessList(processes, 2) == 1 && StandardConsole(STD_INPUT_HANDLE) != nullptr;
}

}  // namespace

TConsoleBuffer::~TConsoleBuffer() { Write(true); }

TConsoleBuffer::int_type TConsoleBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  pending_ += traits_type::to_char_type(c);
  if (pending_.size() >= kConsoleBatch && !Write(false)) return traits_type::eof();
  return c;
}

std::streamsize TConsoleBuffer::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, static_cast<std::size_t>(count));
  if (pending_.size() >= kConsoleBatch && !Write(false)) return 0;
  return count;
}

int TConsoleBuffer::sync() { return Write(false) ? 0 : -1; }

bool TConsoleBuffer::Write(bool all) {
  const std::size_t length = all ? pending_.size() : WholeCharactersLength(pending_);
  if (length == 0) return true;
  std::wstring wide;
  const int bytes = static_cast<int>(length);
  const int characters = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), bytes, nullptr, 0);
  wide.resize(static_cast<std::size_t>(characters));
  MultiByteToWideChar(CP_UTF8, 0, pending_.data(), bytes, wide.data(), characters);
  pending_.erase(0, length);
  if (!started_ && !wide.empty()) {
    if (wide.front() == kByteOrderMark) wide.erase(0, 1);
    started_ = true;
  }
  std::wstring lines;
  lines.reserve(wide.size());
  for (const wchar_t c : wide) {
    if (c == L'\n') lines += L'\r';
    lines += c;
  }
  // A console takes a limited amount at once on older Windows: written in parts.
  constexpr std::size_t kPart = 8192;
  for (std::size_t at = 0; at < lines.size(); at += kPart) {
    const auto part = static_cast<DWORD>(std::min(kPart, lines.size() - at));
    DWORD written = 0;
    if (!WriteConsoleW(console_, lines.data() + at, part, &written, nullptr)) return false;
  }
  return true;
}

int RunOnWindows(std::vector<std::string> args) {
  // Files and pipes get the same bytes as on Linux: no CR added before each LF of what is
  // written, so tables and templates saved from the output are identical on both; and input is
  // read to its real end, whatever Ctrl+Z bytes it holds (decode takes CR LF line ends as well as
  // LF). A console keeps the platform's text mode for what is typed: Ctrl+Z ends it.
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    if (_isatty(_fileno(stream)) == 0) _setmode(_fileno(stream), _O_BINARY);
  }
  std::optional<TConsoleStream> consoleOut;
  std::optional<TConsoleStream> consoleErr;
  std::ostream* out = &std::cout;
  std::ostream* err = &std::cerr;
  std::optional<TSkipByteOrderMark> terminalBuffer;
  std::optional<std::ostream> terminalOut;
  if (HANDLE console = StandardConsole(STD_OUTPUT_HANDLE)) {
    out = &consoleOut.emplace(console);
  } else if (_isatty(_fileno(stdout)) != 0) {
    out = &terminalOut.emplace(&terminalBuffer.emplace(std::cout.rdbuf()));
  }
  if (HANDLE console = StandardConsole(STD_ERROR_HANDLE)) {
    err = &consoleErr.emplace(console);
    // Every message at once, as std::cerr writes it.
    err->setf(std::ios::unitbuf);
  }
  // A double click gives no arguments and a console window that closes with the program: the help
  // stays until it has been read.
  if (args.empty() && OwnsConsoleAlone()) {
    const int code = RunFrameCli({"--help"}, std::cin, *out, *err);
    *out << "\nPress any key to close this window." << std::flush;
    _getch();
    return code;
  }
  return RunFrameCli(std::move(args), std::cin, *out, *err);
}
