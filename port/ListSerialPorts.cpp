#include "port/ListSerialPorts.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#endif

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Where the run of digits in "text" that starts at "from" ends.
std::size_t DigitsEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && IsDigit(text[from])) ++from;
  return from;
}

// Whether "a" comes before "b" in natural order: runs of digits as numbers, so that COM2 comes
// before COM10 and ttyUSB9 before ttyUSB10.
bool NaturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::size_t iEnd = DigitsEnd(a, i);
      const std::size_t jEnd = DigitsEnd(b, j);
      std::string_view x = a.substr(i, iEnd - i);
      std::string_view y = b.substr(j, jEnd - j);
      x.remove_prefix(std::min(x.find_first_not_of('0'), x.size()));
      y.remove_prefix(std::min(y.find_first_not_of('0'), y.size()));
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      i = iEnd;
      j = jEnd;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

void SortNaturally(std::vector<TPortName>& ports) {
  std::ranges::sort(
      ports, [](const TPortName& a, const TPortName& b) { return NaturalLess(a.Name, b.Name); });
}

}  // namespace

#ifdef _WIN32

std::vector<TPortName> ListSerialPorts() {
  std::vector<TPortName> ports;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return ports;
  }
  const auto narrow = [](const wchar_t* text, DWORD length) {
    std::string result;
    for (DWORD i = 0; i < length && text[i] != L'\0'; ++i) {
      result += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    }
    return result;
  };
  for (DWORD index = 0;; ++index) {
    wchar_t device[256];
    wchar_t port[64];
    DWORD deviceLength = static_cast<DWORD>(std::size(device));
    DWORD portBytes = sizeof port;
    DWORD type = 0;
    const LONG status = ::RegEnumValueW(key, index, device, &deviceLength, nullptr, &type,
                                        reinterpret_cast<BYTE*>(port), &portBytes);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    ports.push_back({narrow(port, portBytes / sizeof(wchar_t)), narrow(device, deviceLength)});
  }
  ::RegCloseKey(key);
  SortNaturally(ports);
  return ports;
}

#else

namespace {

namespace fs = std::filesystem;

// The names of terminals that are serial ports by their driver, whatever their hardware.
constexpr std::string_view kPortPrefixes[] = {"ttyUSB", "ttyACM"};
// The 8250 driver makes /dev/ttyS0 to ttyS31 whether or not a UART is there.
constexpr std::string_view kUartPrefix = "ttyS";

// Whether "name" is "prefix" and a number.
bool IsNumbered(std::string_view name, std::string_view prefix) {
  return name.size() > prefix.size() && name.starts_with(prefix) &&
         std::ranges::all_of(name.substr(prefix.size()),
                             [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the UART terminal "name" has a UART: its type in "ttyClassFolder" is not 0, the
// driver's "unknown"; where that cannot be read, it is taken to have one.
bool HasUart(const fs::path& ttyClassFolder, const std::string& name) {
  std::ifstream type(ttyClassFolder / name / "type");
  int value = -1;
  if (!(type >> value)) return true;
  return value != 0;
}

}  // namespace

std::vector<TPortName> ListSerialPortsIn(const std::string& devFolder,
                                         const std::string& ttyClassFolder) {
  std::map<std::string, std::string> found;  // Path to description.
  std::error_code code;
  for (const fs::directory_entry& entry : fs::directory_iterator(devFolder, code)) {
    const std::string name = entry.path().filename().string();
    const bool port = std::ranges::any_of(
        kPortPrefixes, [&](std::string_view prefix) { return IsNumbered(name, prefix); });
    if (port || (IsNumbered(name, kUartPrefix) && HasUart(ttyClassFolder, name))) {
      found.emplace(entry.path().string(), std::string());
    }
  }
  // The names that stay the same whichever socket an adapter is plugged into.
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(devFolder) / "serial" / "by-id", code)) {
    const fs::path target = fs::weakly_canonical(entry.path(), code);
    if (code) continue;
    found[target.string()] = entry.path().filename().string();
  }
  std::vector<TPortName> ports;
  ports.reserve(found.size());
  for (auto& [path, description] : found) ports.push_back({path, std::move(description)});
  SortNaturally(ports);
  return ports;
}

std::vector<TPortName> ListSerialPorts() { return ListSerialPortsIn("/dev", "/sys/class/tty"); }

#endif
