#pragma once

#include <string>

namespace sprite {

// The result of one keyboard poll: empty when no key waits, one character for a key
// with a character code, or character 0 followed by the PC scan code of a key without one.
using KeyString = std::string;

namespace keys {

inline KeyString extended(unsigned char scanCode) { return KeyString{'\0', static_cast<char>(scanCode)}; }
inline KeyString character(unsigned char code) { return KeyString(1, static_cast<char>(code)); }

// PC scan codes of keys without a character code.
enum ScanCode : unsigned char {
    F1 = 59,
    F2 = 60,
    F3 = 61,
    F4 = 62,
    F5 = 63,
    F6 = 64,
    F7 = 65,
    F8 = 66,
    F9 = 67,
    F10 = 68,
    Home = 71,
    Up = 72,
    PageUp = 73,
    Left = 75,
    Centre = 76,
    Right = 77,
    End = 79,
    Down = 80,
    PageDown = 81,
    Insert = 82,
    Delete = 83,
    F11 = 133,
    F12 = 134,
    CtrlUp = 141,
    CtrlDown = 145,
    CtrlLeft = 115,
    CtrlRight = 116,
    CtrlEnd = 117,
    CtrlDelete = 147,
    AltUp = 152,
    AltPageUp = 153,
    AltLeft = 155,
    AltRight = 157,
    AltDown = 160,
    AltPageDown = 161,
    CtrlBreak = 0,
    // Alt with a letter gives the letter key's scan code.
    AltH = 35,
    AltV = 47,
    // A PC gives Ctrl+Shift+Z the code of Ctrl+Z; here it has the scan code of Z, as
    // Alt+Z would, so that the two can mean different things.
    CtrlShiftZ = 44,
    // Likewise Ctrl+Shift+R and Ctrl+Shift+E, which a PC gives the codes of Ctrl+R and
    // Ctrl+E, have the scan codes of R and E.
    CtrlShiftR = 19,
    CtrlShiftE = 18,
    AltC = 46,
    CtrlInsert = 146,
    // Ctrl with the keypad's minus and plus; Ctrl with the minus, equal and plus
    // characters of the main keys give them too.
    CtrlKeypadMinus = 142,
    CtrlKeypadPlus = 144,
    // A PC gives Shift+Insert and Shift+Delete the codes of Insert and Delete; here they
    // have those codes with the high bit set, which no PC key gives.
    ShiftInsert = 0x80 | Insert,
    ShiftDelete = 0x80 | Delete,
};

enum CharCode : unsigned char {
    CtrlB = 2,
    CtrlC = 3,
    CtrlD = 4,
    CtrlE = 5,
    CtrlF = 6,
    Bell = 7,
    Backspace = 8,
    Tab = 9,
    LineFeed = 10,
    CtrlK = 11,
    CtrlL = 12,
    Enter = 13,
    CtrlN = 14,
    CtrlP = 16,
    CtrlR = 18,
    CtrlU = 21,
    CtrlY = 25,
    CtrlZ = 26,
    Esc = 27,
    CtrlBackslash = 28,
    CtrlRightBracket = 29,
};

// The keys that the screens compare against.
inline const KeyString kUp = extended(Up);
inline const KeyString kDown = extended(Down);
inline const KeyString kLeft = extended(Left);
inline const KeyString kRight = extended(Right);
inline const KeyString kEnter = character(Enter);
inline const KeyString kEsc = character(Esc);

// The editor's added keys: strings that no key produces without Ctrl or Alt, and that the
// editor's commands of old leave to their last row ("any other key").
inline const KeyString kUndo = character(CtrlZ);
inline const KeyString kRedo = character(CtrlY);
inline const KeyString kRedoShifted = extended(CtrlShiftZ);
inline const KeyString kFill = character(CtrlF);
inline const KeyString kMirrorLeftRight = extended(AltH);
inline const KeyString kMirrorTopBottom = extended(AltV);
inline const KeyString kShiftUp = extended(CtrlUp);
inline const KeyString kShiftDown = extended(CtrlDown);
inline const KeyString kShiftLeft = extended(CtrlLeft);
inline const KeyString kShiftRight = extended(CtrlRight);

// The keys of a set of sprites: PC key strings that the editor's commands of old leave
// to their last row.
inline const KeyString kNextSprite = extended(PageDown);
inline const KeyString kPreviousSprite = extended(PageUp);
inline const KeyString kMoveSpriteLater = extended(AltPageDown);
inline const KeyString kMoveSpriteEarlier = extended(AltPageUp);
inline const KeyString kNewSprite = extended(Insert);
inline const KeyString kCopySprite = character(CtrlD);
inline const KeyString kRemoveSprite = extended(CtrlDelete);
inline const KeyString kRenameSprite = extended(F2);
inline const KeyString kWider = extended(AltRight);
inline const KeyString kNarrower = extended(AltLeft);
inline const KeyString kTaller = extended(AltDown);
inline const KeyString kShorter = extended(AltUp);
inline const KeyString kPlay = character(CtrlP);

// The keys of the mark and the shapes, and of copy and paste: strings that no plain key
// gives.
inline const KeyString kMark = character(CtrlB);
inline const KeyString kLine = character(CtrlL);
inline const KeyString kRectangle = character(CtrlR);
inline const KeyString kFilledRectangle = extended(CtrlShiftR);
inline const KeyString kEllipse = character(CtrlE);
inline const KeyString kFilledEllipse = extended(CtrlShiftE);
inline const KeyString kCopy = extended(CtrlInsert);
inline const KeyString kCut = extended(ShiftDelete);
inline const KeyString kPaste = extended(ShiftInsert);
inline const KeyString kSwapColour = extended(AltC);

// Zoom of the grid: the cells larger or smaller.
inline const KeyString kZoomIn = extended(CtrlKeypadPlus);
inline const KeyString kZoomOut = extended(CtrlKeypadMinus);

} // namespace keys
} // namespace sprite
