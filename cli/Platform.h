#pragma once

// The system whose conventions brelvik-frame follows: how its help writes the examples (for a
// POSIX shell, or for both Command Prompt and PowerShell), how typed input ends, and whether "/?"
// asks for the help. The build's own system unless a test asks for the other.
enum class TPlatform { Posix, Windows };

#ifdef _WIN32
inline constexpr TPlatform kThisPlatform = TPlatform::Windows;
#else
inline constexpr TPlatform kThisPlatform = TPlatform::Posix;
#endif
