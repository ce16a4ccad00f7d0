#pragma once

#include <QPixmap>

// The start window's picture, drawn rather than shipped so that it scales and stays ours.
QPixmap drawStartArtwork(const QSize &size);
