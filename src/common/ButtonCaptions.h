#pragma once

#include <QString>

// Upper-cases the text and keeps only blanks and the letters A-Z ("&Yes" gives "YES"), so that
// a button caption can be matched whatever its accelerator marks.
QString StripToLetters(QStringView text);

// The Persian caption of a standard dialog button ("&Yes" gives "بله"); a caption that is not
// one of the ten standard buttons (for example "&Help") comes back unchanged.
QString TranslateButtonCaption(const QString &caption);
