// The keys of an xkb keymap as the window system's virtual keys and code page 437 characters: one
// translation for both desktop hosts, which read their keys through xkbcommon.
#pragma once

#include "basis/cp437.h"
#include "platform/kern.h"
#include "platform/pm.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

// What a key sends: a virtual key (VK_..., 0 for none) and a code page 437 character (0 for none).
struct XkbTaste {
    USHORT vk = 0;
    USHORT zeichen = 0;
};

struct XkbBelegung {
    std::uint32_t keysym;
    USHORT vk;
    USHORT zeichen;
};

// The keypad's navigation keys (NumLock off) act as their main keyboard twins; only the keypad's
// Enter stays apart, as the program tells the two Enter keys apart.
inline constexpr XkbBelegung kXkbBelegung[] = {
    {XKB_KEY_Return, VK_NEWLINE, '\r'},
    {XKB_KEY_KP_Enter, VK_ENTER, '\r'},
    {XKB_KEY_space, VK_SPACE, ' '},
    {XKB_KEY_KP_Space, VK_SPACE, ' '},
    {XKB_KEY_Escape, VK_ESC, 0x1B},
    {XKB_KEY_Tab, VK_TAB, '\t'},
    {XKB_KEY_ISO_Left_Tab, VK_TAB, '\t'},
    {XKB_KEY_BackSpace, VK_BACKSPACE, 0x08},
    {XKB_KEY_Prior, VK_PAGEUP, 0},
    {XKB_KEY_KP_Prior, VK_PAGEUP, 0},
    {XKB_KEY_Next, VK_PAGEDOWN, 0},
    {XKB_KEY_KP_Next, VK_PAGEDOWN, 0},
    {XKB_KEY_End, VK_END, 0},
    {XKB_KEY_KP_End, VK_END, 0},
    {XKB_KEY_Home, VK_HOME, 0},
    {XKB_KEY_KP_Home, VK_HOME, 0},
    {XKB_KEY_Left, VK_LEFT, 0},
    {XKB_KEY_KP_Left, VK_LEFT, 0},
    {XKB_KEY_Up, VK_UP, 0},
    {XKB_KEY_KP_Up, VK_UP, 0},
    {XKB_KEY_Right, VK_RIGHT, 0},
    {XKB_KEY_KP_Right, VK_RIGHT, 0},
    {XKB_KEY_Down, VK_DOWN, 0},
    {XKB_KEY_KP_Down, VK_DOWN, 0},
    {XKB_KEY_Insert, VK_INSERT, 0},
    {XKB_KEY_KP_Insert, VK_INSERT, 0},
    {XKB_KEY_Delete, VK_DELETE, 0x7F},
    {XKB_KEY_KP_Delete, VK_DELETE, 0x7F},
    {XKB_KEY_F1, VK_F1, 0},
    {XKB_KEY_F2, VK_F2, 0},
    {XKB_KEY_F3, VK_F3, 0},
    {XKB_KEY_F10, VK_F10, 0},
    {XKB_KEY_Menu, VK_KONTEXTMENUE, 0},
};

// What screen readers are shown of a key (kern.h): its keysym, code, modifiers and time, and its
// text, the character it types or else the keysym's name.
inline Tastenherkunft XkbHerkunft(std::uint32_t keysym, std::uint32_t code, std::uint32_t zustand,
                                  std::uint32_t zeit) {
    Tastenherkunft h{keysym, code, zustand, zeit};
    const char32_t unicode = xkb_keysym_to_utf32(keysym);
    h.tippt = unicode >= 0x20 && unicode != 0x7F && xkb_keysym_to_utf8(keysym, h.text, sizeof h.text) > 0;
    if (!h.tippt) xkb_keysym_get_name(keysym, h.text, sizeof h.text);
    return h;
}

// keysym: the key's xkb keysym; unicode: the character it types (0 for none).
inline XkbTaste XkbTasteUebersetzen(std::uint32_t keysym, char32_t unicode) {
    for (const XkbBelegung& b : kXkbBelegung)
        if (b.keysym == keysym) return {b.vk, b.zeichen};
    if (unicode < 0x20 || unicode == 0x7F) return {};
    for (int byte = 0x20; byte < 0x100; ++byte)
        if (Cp437ZuUnicode(static_cast<unsigned char>(byte)) == unicode)
            return {0, static_cast<USHORT>(byte)};
    return {}; // a character the code page lacks
}
