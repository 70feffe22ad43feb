#pragma once

#include <QString>
#include <QStringView>
#include <string_view>

#include "platform/text/text.h"

namespace platform::ui {

// Code page 936 to Unicode, for showing a Text in a control. Byte sequences that do
// not come back unchanged through encode_text are carried as lone surrogates
// U+DC80..U+DCFF, one per byte, so a page in another encoding keeps its bytes on its
// way through a box.
QString decode_text(std::string_view text);

// Unicode back to code page 936: the exact inverse of decode_text; characters that
// code page 936 cannot hold become "?", as in a Windows ANSI control.
Text encode_text(QStringView text);

}  // namespace platform::ui
