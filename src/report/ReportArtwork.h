#pragma once

class QPainter;
class QRectF;

// The program's own artwork for the filed declaration: two emblems for the letterhead and the
// mark of a declaration sent with an electronic signature. Plain line work in greys, so that
// a copy on any printer looks the same.
namespace ReportArtwork {

// A rosette of two interlaced squares in rings: the emblem beside the state line.
void drawStateEmblem(QPainter &painter, const QRectF &r);
// A public building with columns under a pediment: the emblem of the tax administration.
void drawAdministrationEmblem(QPainter &painter, const QRectF &r);
// A seal with a serrated rim, a tick and two ribbons: sent with an electronic signature.
void drawCertificateMark(QPainter &painter, const QRectF &r);

} // namespace ReportArtwork
