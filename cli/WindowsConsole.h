#pragma once

// How brelvik-frame.exe meets Windows: the standard streams of a file or a pipe get the same
// bytes as on Linux, a console window shows the text as the characters it stands for, and a
// double click in Explorer shows the help until a key is pressed. Built only for Windows.

#include <streambuf>
#include <string>
#include <vector>

// Writes UTF-8 text to a console window as the characters it stands for, whatever the console's
// code page: converted to UTF-16 and written with WriteConsoleW, each line ending with CR LF as in
// the console's text mode. A character cut off at the end of a write waits for its other bytes.
// A byte-order mark at the start of the text (a template's, CSV for Excel's) marks a file's
// encoding and is no character to show: a console would show it as a box, and it is left out.
class TConsoleBuffer : public std::streambuf {
 public:
  // Writes to the console "console", a HANDLE.
  explicit TConsoleBuffer(void* console) : console_(console) {}
  ~TConsoleBuffer() override;
  TConsoleBuffer(const TConsoleBuffer&) = delete;
  TConsoleBuffer& operator=(const TConsoleBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  // Writes the whole characters of pending_, or with "all" every byte; false when the console
  // refuses them.
  bool Write(bool all);

  void* console_;
  std::string pending_;
  // Whether a character has been written, after which U+FEFF is one of the text.
  bool started_ = false;
};

// Runs brelvik-frame with "args", the arguments after the program's name, on the standard streams
// as Windows gives them, and returns the exit code.
int RunOnWindows(std::vector<std::string> args);
