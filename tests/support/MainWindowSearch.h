#pragma once

#include <QString>

class QWidget;

// Searches the main window's declarations as the user does: opens the search panel, types the
// taxpayer code and both halves of the postal code and presses the search button.
void searchDeclarations(const QWidget *mainWindow, const QString &taxpayerCode, const QString &postalCode);
