#pragma once

#include <QString>

// An explanation as a tool tip shows it. The form is right to left, so a plain tool tip would
// lay a formula's numbers and operators out from the right and mix them with its Persian
// names; here the arithmetic is one left-to-right paragraph and each note after "؛" a
// right-to-left one of its own.
QString ExplanationTip(const QString &explanation);
// The explanation such a tool tip was made of.
QString ExplanationTipText(const QString &tip);
