#pragma once

#include <QComboBox>
#include <QVariant>

// A stored code selects its item of a choice list; a code outside the list selects nothing and
// no stored code leaves the list as it is.
inline void selectStoredCode(QComboBox *combo, const QVariant &code)
{
    if (!code.isValid())
        return;
    const int i = code.toInt();
    combo->setCurrentIndex(i >= 0 && i < combo->count() ? i : -1);
}
