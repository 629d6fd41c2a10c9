/*
 * Lets tests look into ZIP archives and build them, both through libzip: one helper turns a file
 * on disk into plain structs, the other turns names and contents into the bytes of an archive.
 * Problems are reported as gtest expectations, so both belong inside a running test. An archive
 * that cannot be opened also gives an empty result.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ostrel::test {

struct ZipEintrag {
    std::string name;
    zip_uint16_t methode = 0;
    zip_uint8_t system = 0;
    zip_uint32_t attribute = 0;
    QByteArray inhalt;
};

// Every entry of a ZIP file as libzip reads it back, after a consistency check of the archive.
inline std::vector<ZipEintrag> zipEintraege(const QString &pfad)
{
    std::vector<ZipEintrag> eintraege;
    int fehler = 0;
    zip_t *za = zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &fehler);
    EXPECT_NE(za, nullptr) << "ZIP nicht lesbar, libzip-Fehler " << fehler;
    if (!za)
        return eintraege;
    const zip_int64_t anzahl = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        ZipEintrag e;
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        // The name belongs to the open archive, so it is copied into the entry before zip_close.
        e.name = st.name;
        e.methode = st.comp_method;
        zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &e.system, &e.attribute);
        e.inhalt.resize(qsizetype(st.size));
        zip_file_t *f = zip_fopen_index(za, zip_uint64_t(i), 0);
        EXPECT_NE(f, nullptr);
        if (f) {
            // st.size is the uncompressed size, so a short read fails here.
            EXPECT_EQ(zip_fread(f, e.inhalt.data(), st.size), zip_int64_t(st.size));
            zip_fclose(f);
        }
        eintraege.push_back(std::move(e));
    }
    zip_close(za);
    return eintraege;
}

// A ZIP file of the given names and contents, built with libzip; names may be anything,
// "../x" included.
inline QByteArray zipAus(const std::vector<std::pair<std::string, QByteArray>> &dateien)
{
    // The directory and the archive in it vanish on return, which is why the bytes are handed back
    // instead of a path.
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("paket.zip"));
    int fehler = 0;
    zip_t *za = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
    EXPECT_NE(za, nullptr);
    if (!za)
        return QByteArray();
    for (const auto &[name, inhalt] : dateien) {
        // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
        // `dateien` must stay unchanged until then.
        zip_source_t *quelle = zip_source_buffer(za, inhalt.constData(), zip_uint64_t(inhalt.size()), 0);
        EXPECT_GE(zip_file_add(za, name.c_str(), quelle, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    // Only this call writes the file, so it has to come before the read below.
    EXPECT_EQ(zip_close(za), 0);
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace ostrel::test
