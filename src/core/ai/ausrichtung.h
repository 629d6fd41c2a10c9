#pragma once

#include <QImage>
#include <QSize>

namespace ostrel {

// How the stored pixels of a photo lie against its upright picture, as the EXIF orientation tag
// (1 to 8) says. Upright pixel (x, y) is stored at column u, row v of the stored array, where
// (u, v) is (x, y), or (y, x) when `tauschen`, then mirrored along each stored axis as flagged.
// Working through this mapping lets the preparation read a camera photo upright without first
// copying all of its pixels into a turned image.
struct Ausrichtung {
    bool tauschen = false;  // stored rows are upright columns (tags 5 to 8)
    bool spiegelnX = false; // stored columns run against the upright direction
    bool spiegelnY = false; // stored rows run against the upright direction

    // Tags outside 1 to 8 read as upright.
    static Ausrichtung ausExif(int tag);

    bool istAufrecht() const { return !tauschen && !spiegelnX && !spiegelnY; }

    QSize aufrecht(QSize gespeichert) const { return tauschen ? gespeichert.transposed() : gespeichert; }
    QSize gespeichert(QSize aufrecht) const { return tauschen ? aufrecht.transposed() : aufrecht; }

    // Stored column and row of upright pixel (x, y); `gespeichert` is the stored array's size.
    int spalte(int x, int y, QSize gespeichert) const
    {
        const int u = tauschen ? y : x;
        return spiegelnX ? gespeichert.width() - 1 - u : u;
    }
    int zeile(int x, int y, QSize gespeichert) const
    {
        const int v = tauschen ? x : y;
        return spiegelnY ? gespeichert.height() - 1 - v : v;
    }

    bool operator==(const Ausrichtung &) const = default;
};

// The upright picture of a stored RGB32 image: a new image for every tag but 1, the same one for 1.
QImage aufrichten(const QImage &gespeichert, Ausrichtung ausrichtung);

} // namespace ostrel
