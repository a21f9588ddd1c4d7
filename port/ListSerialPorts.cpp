#include "port/ListSerialPorts.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
// After windows.h, whose types it needs.
#include <setupapi.h>
#else
#include <filesystem>
#include <fstream>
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

// The USB adapters first, each part in natural order.
void SortNaturally(std::vector<TPortName>& ports) {
  std::ranges::sort(ports, [](const TPortName& a, const TPortName& b) {
    if (a.Usb != b.Usb) return a.Usb;
    return NaturalLess(a.Name, b.Name);
  });
}

}  // namespace

#ifdef _WIN32

namespace {

// The Device Manager's class "Ports (COM & LPT)", GUID_DEVCLASS_PORTS of devguid.h, which
// needs a GUID library of its own to link.
constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// "text" of "length" wide characters, or up to its end, as UTF-8.
std::string Utf8(const wchar_t* text, DWORD length) {
  DWORD end = 0;
  while (end < length && text[end] != L'\0') ++end;
  if (end == 0) return {};
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(end), nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(std::max(size, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(end), result.data(), size, nullptr,
                        nullptr);
  return result;
}

// A string property "property" of the device "device", or empty.
std::string DeviceProperty(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t value[512];
  DWORD type = 0;
  if (!::SetupDiGetDeviceRegistryPropertyW(devices, &device, property, &type,
                                           reinterpret_cast<BYTE*>(value), sizeof value, nullptr) ||
      (type != REG_SZ && type != REG_MULTI_SZ)) {
    return {};
  }
  return Utf8(value, static_cast<DWORD>(std::size(value)));
}

// Whether the bus enumerator "enumerator" is that of a USB adapter: "USB", or the own bus of a
// maker's driver for its USB chips ("FTDIBUS").
bool IsUsbEnumerator(std::string_view enumerator) {
  return enumerator == "USB" || enumerator == "FTDIBUS" || enumerator.starts_with("USB");
}

// The ports of the Device Manager's class "Ports (COM & LPT)" by their port name, each with its
// name there and whether a USB bus enumerated it.
std::map<std::string, TPortName> DeviceManagerPorts() {
  std::map<std::string, TPortName> ports;
  const HDEVINFO devices = ::SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return ports;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    const HKEY key =
        ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) continue;
    wchar_t name[64];
    DWORD bytes = sizeof name;
    DWORD type = 0;
    const LONG status =
        ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes);
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    TPortName port;
    port.Name = Utf8(name, bytes / sizeof(wchar_t));
    port.Description = DeviceProperty(devices, device, SPDRP_FRIENDLYNAME);
    if (port.Description.empty())
      port.Description = DeviceProperty(devices, device, SPDRP_DEVICEDESC);
    std::string enumerator = DeviceProperty(devices, device, SPDRP_ENUMERATOR_NAME);
    if (enumerator.empty()) {
      // The bus of the device by its instance, "USB\VID_0403&PID_6001\A50285BI".
      wchar_t instance[512];
      if (::SetupDiGetDeviceInstanceIdW(devices, &device, instance,
                                        static_cast<DWORD>(std::size(instance)), nullptr)) {
        enumerator = Utf8(instance, static_cast<DWORD>(std::size(instance)));
        enumerator = enumerator.substr(0, enumerator.find('\\'));
      }
    }
    port.Usb = IsUsbEnumerator(enumerator);
    if (!port.Name.empty()) ports[port.Name] = std::move(port);
  }
  ::SetupDiDestroyDeviceInfoList(devices);
  return ports;
}

}  // namespace

std::vector<TPortName> ListSerialPorts() {
  std::map<std::string, TPortName> described = DeviceManagerPorts();
  std::vector<TPortName> ports;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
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
      TPortName name;
      name.Name = Utf8(port, portBytes / sizeof(wchar_t));
      if (const auto found = described.find(name.Name); found != described.end()) {
        name = std::move(found->second);
        described.erase(found);
      }
      ports.push_back(std::move(name));
    }
    ::RegCloseKey(key);
  }
  // A port that the Device Manager lists while its driver has not entered it in the registry's
  // list yet.
  for (auto& [name, port] : described) ports.push_back(std::move(port));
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

// The first line of the file "path", or empty.
std::string FirstLine(const fs::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// How many folders up from a terminal's device in /sys the USB device is that holds it: the
// interface of an ACM modem is its parent, a serial converter's port (ttyUSB) is one below it.
constexpr int kUsbDeviceDepth = 3;

// What "ttyClassFolder" says of the terminal "name": of a USB adapter its maker and product
// ("FTDI FT232R USB UART"), found in the folders above its device.
struct TUsbDescription {
  bool Usb = false;
  std::string Text;
};

TUsbDescription DescribeUsb(const fs::path& ttyClassFolder, const std::string& name) {
  std::error_code code;
  fs::path folder = fs::canonical(ttyClassFolder / name / "device", code);
  if (code) return {};
  for (int up = 0; up < kUsbDeviceDepth && folder.has_relative_path();
       ++up, folder = folder.parent_path()) {
    if (!fs::exists(folder / "idVendor", code)) continue;
    const std::string maker = FirstLine(folder / "manufacturer");
    const std::string product = FirstLine(folder / "product");
    std::string text = maker;
    // Some makers repeat their name in the product's.
    if (!product.empty() && product.find(maker) == std::string::npos) {
      text += (text.empty() ? "" : " ") + product;
    } else if (!product.empty()) {
      text = product;
    }
    return {true, text};
  }
  return {};
}

}  // namespace

std::vector<TPortName> ListSerialPortsIn(const std::string& devFolder,
                                         const std::string& ttyClassFolder) {
  std::map<std::string, TPortName> found;  // By path.
  std::error_code code;
  for (const fs::directory_entry& entry : fs::directory_iterator(devFolder, code)) {
    const std::string name = entry.path().filename().string();
    const bool port = std::ranges::any_of(
        kPortPrefixes, [&](std::string_view prefix) { return IsNumbered(name, prefix); });
    if (port || (IsNumbered(name, kUartPrefix) && HasUart(ttyClassFolder, name))) {
      found[entry.path().string()].Usb = port;
    }
  }
  // The names that stay the same whichever socket an adapter is plugged into.
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(devFolder) / "serial" / "by-id", code)) {
    const fs::path target = fs::weakly_canonical(entry.path(), code);
    if (code) continue;
    TPortName& port = found[target.string()];
    port.StableName = entry.path().filename().string();
    if (port.StableName.starts_with("usb-")) port.Usb = true;
  }
  std::vector<TPortName> ports;
  ports.reserve(found.size());
  for (auto& [path, port] : found) {
    port.Name = path;
    const TUsbDescription usb = DescribeUsb(ttyClassFolder, fs::path(path).filename().string());
    port.Usb = port.Usb || usb.Usb;
    port.Description = usb.Text;
    ports.push_back(std::move(port));
  }
  SortNaturally(ports);
  return ports;
}

std::vector<TPortName> ListSerialPorts() { return ListSerialPortsIn("/dev", "/sys/class/tty"); }

#endif
