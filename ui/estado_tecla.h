#pragma once
// The state of a key as the window system reports it. Key codes are the classic virtual key
// numbers the program's forms test (Shift, Control, Alt, the lock keys).

#include <cstdint>

namespace tecla {
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kAlt = 0x12;
inline constexpr int kCapsLock = 0x14;
inline constexpr int kNumLock = 0x90;
}  // namespace tecla

// Where key states come from: the desktop's keyboard, or a test.
class FonteTeclado {
public:
    virtual ~FonteTeclado() = default;
    virtual bool pressionada(int codigo) const = 0;
    virtual bool alternada(int codigo) const = 0;
};

// 0x8000 when the key is down, bit 0 when it is toggled on; no other bit.
inline uint16_t EstadoTecla(int codigo, const FonteTeclado& fonte) {
    return static_cast<uint16_t>((fonte.pressionada(codigo) ? 0x8000 : 0) | (fonte.alternada(codigo) ? 1 : 0));
}
