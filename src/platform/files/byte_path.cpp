#include "platform/files/byte_path.h"

#include <QStringDecoder>
#include <QUrl>

namespace kelo::BytePath {

namespace {

constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there starts none.
qsizetype utf8Length(QByteArrayView bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    qsizetype length = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    char32_t code = lead & (0x7F >> length);
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not valid UTF-8.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Valid UTF-8 as text, a leading U+FEFF included (QString::fromUtf8 would drop it as a
// byte-order mark, and with it a character of the name).
QString decodeUtf8(const char* bytes, qsizetype size) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes, size));
}

// Whether the unit at `i` stands for a byte: a lone low surrogate of the escape range. The
// same unit after a high surrogate is half of a character (U+1F480 "💀" is D83D DC80).
bool isEscape(const QString& path, qsizetype i) {
    const char16_t unit = path[i].unicode();
    return unit >= kFirstEscape && unit <= kLastEscape &&
           (i == 0 || !path[i - 1].isHighSurrogate());
}

} // namespace

QString fromBytes(QByteArrayView bytes) {
    if (bytes.isValidUtf8()) return decodeUtf8(bytes.data(), bytes.size()); // the usual case
    QString path;
    path.reserve(bytes.size());
    qsizetype start = 0; // of the run of valid UTF-8 not yet decoded
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = utf8Length(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        path += decodeUtf8(bytes.constData() + start, at - start);
        path += QChar(char16_t(kFirstEscape + static_cast<unsigned char>(bytes[at]) - 0x80));
        start = ++at;
    }
    path += decodeUtf8(bytes.constData() + start, bytes.size() - start);
    return path;
}

QByteArray toBytes(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype start = 0; // of the run of ordinary text not yet written
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isEscape(path, i)) continue;
        const char16_t unit = path[i].unicode();
        bytes += QStringView(path).mid(start, i - start).toUtf8();
        bytes += char(unit - kFirstEscape + 0x80);
        start = i + 1;
    }
    bytes += QStringView(path).mid(start).toUtf8();
    return bytes;
}

QString forDisplay(const QString& path) {
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (isEscape(path, i)) shown[i] = QChar::ReplacementCharacter;
    return shown;
}

QString fileUri(const QString& path) {
    const QByteArray bytes = toBytes(path);
    // A name in valid UTF-8 is written as QUrl writes it, so that clients see the usual form.
    if (bytes.isValidUtf8() && fromBytes(bytes) == path)
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

QString ofFileUrl(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    const QString path =
        fromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    // As QUrl::toLocalFile() does: a file on another host is named in the UNC form.
    const QString host = url.host();
    if (!host.isEmpty() && host != u"localhost") return QStringLiteral("//") + host + path;
    return path;
}

} // namespace kelo::BytePath
