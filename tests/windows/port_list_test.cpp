// The serial ports as the Device Manager names them (SetupAPI): ports registered in its class
// "Ports (COM & LPT)" for the test, as a driver registers an adapter, and listed by
// ListSerialPorts. Registering a device takes an administrator on Windows, which the test skips
// without; Wine's prefix allows it, and its own ports have no device of the class.

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types it needs.
#include <setupapi.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "port/ListSerialPorts.h"

// A port as a failed check shows it.
void PrintTo(const TPortName& port, std::ostream* out) {
  *out << port.Name << " \"" << port.Description << "\" \"" << port.StableName << "\""
       << (port.Usb ? " USB" : "");
}

namespace {

// GUID_DEVCLASS_PORTS of devguid.h.
constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// A device of the class Ports with the port name "port" and the name "friendly", under the
// instance "instance" ("USB\\VID_0403&PID_6001\\SERIAL"), as long as it lives.
class TPortDevice {
 public:
  TPortDevice(const wchar_t* instance, const wchar_t* port, const std::wstring& friendly)
      : set_(::SetupDiCreateDeviceInfoList(&kPortsClass, nullptr)) {
    device_.cbSize = sizeof device_;
    if (set_ == INVALID_HANDLE_VALUE ||
        !::SetupDiCreateDeviceInfoW(set_, instance, &kPortsClass, nullptr, nullptr, 0, &device_) ||
        !::SetupDiRegisterDeviceInfo(set_, &device_, 0, nullptr, nullptr, nullptr)) {
      error_ = ::GetLastError();
      return;
    }
    registered_ = true;
    const auto* name = reinterpret_cast<const BYTE*>(friendly.c_str());
    const auto nameBytes = static_cast<DWORD>((friendly.size() + 1) * sizeof(wchar_t));
    const HKEY key =
        ::SetupDiCreateDevRegKeyW(set_, &device_, DICS_FLAG_GLOBAL, 0, DIREG_DEV, nullptr, nullptr);
    if (!::SetupDiSetDeviceRegistryPropertyW(set_, &device_, SPDRP_FRIENDLYNAME, name, nameBytes) ||
        key == INVALID_HANDLE_VALUE) {
      error_ = ::GetLastError();
      return;
    }
    const auto portBytes = static_cast<DWORD>((std::wstring(port).size() + 1) * sizeof(wchar_t));
    made_ = ::RegSetValueExW(key, L"PortName", 0, REG_SZ, reinterpret_cast<const BYTE*>(port),
                             portBytes) == ERROR_SUCCESS;
    ::RegCloseKey(key);
  }
  ~TPortDevice() {
    if (registered_) ::SetupDiRemoveDevice(set_, &device_);
    if (set_ != INVALID_HANDLE_VALUE) ::SetupDiDestroyDeviceInfoList(set_);
  }
  TPortDevice(const TPortDevice&) = delete;
  TPortDevice& operator=(const TPortDevice&) = delete;

  bool Made() const { return made_; }
  DWORD Error() const { return error_; }

 private:
  HDEVINFO set_;
  SP_DEVINFO_DATA device_{};
  bool registered_ = false;
  bool made_ = false;
  DWORD error_ = 0;
};

TEST(ListSerialPortsTest, NamesThePortsAsTheDeviceManagerDoesWithUsbAdaptersFirst) {
  const TPortDevice builtIn(L"ACPI\\PNP0501\\BRELVIKTEST", L"COM41",
                            L"Communications Port (COM41)");
  const TPortDevice adapter(L"USB\\VID_0403&PID_6001\\BRELVIKTEST", L"COM42",
                            L"USB Serial Port (COM42)");
  if (!builtIn.Made() || !adapter.Made()) {
    GTEST_SKIP() << "no device can be registered here (error " << builtIn.Error() << ", "
                 << adapter.Error() << ")";
  }
  const std::vector<TPortName> ports = ListSerialPorts();
  const auto at = [&ports](const std::string& name) {
    return std::ranges::find(ports, name, &TPortName::Name) - ports.begin();
  };
  ASSERT_LT(at("COM42"), static_cast<std::ptrdiff_t>(ports.size()));
  ASSERT_LT(at("COM41"), static_cast<std::ptrdiff_t>(ports.size()));
  EXPECT_EQ(ports[static_cast<std::size_t>(at("COM42"))],
            (TPortName{"COM42", "USB Serial Port (COM42)", "", true}));
  EXPECT_EQ(ports[static_cast<std::size_t>(at("COM41"))],
            (TPortName{"COM41", "Communications Port (COM41)", "", false}));
  // The adapter before the built-in port, though its number is higher.
  EXPECT_LT(at("COM42"), at("COM41"));
}

}  // namespace
