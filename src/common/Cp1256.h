#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Windows-1256, the code page in which declarations are stored and sent.
namespace Cp1256 {

// nullopt when a character has no byte in the code page (badPosition receives its index).
std::optional<QByteArray> encode(QStringView text, qsizetype *badPosition = nullptr);
QString decode(QByteArrayView bytes);
bool canEncode(QStringView text);

// The Unicode character a code-page byte stands for, and back (-1: not in the code page).
char16_t charOfByte(unsigned char b);
int byteOfChar(QChar c);

// Input normalisation where text enters the program: Persian yeh becomes Arabic yeh.
QString normalizePersianText(QStringView text);
// Persian and Arabic-Indic digits become 0-9 (numeric fields only).
QString normalizeDigits(QStringView text);

} // namespace Cp1256
