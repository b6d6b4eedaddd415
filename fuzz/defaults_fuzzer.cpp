// The defaults reader: any file reads as a store or as corrupt; a write keeps every key that was
// read and reads back as written, and the first write over a corrupt file keeps its bytes.
#include "platform/defaults/defaults_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The abort is what the fuzzer sees as a finding, so every broken rule ends here. The detail
// prints as a C string and stops at its first zero byte.
[[noreturn]] void fail(const char* what, const QByteArray& detail) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.constData());
    std::abort();
}

// Qt's JSON parser is not instrumented: walking what it gave, by kind and depth, lets the
// coverage tell stores of different shapes apart.
int shapeOf(const QJsonValue& value, int depth) {
    // Bounds the recursion: the root is depth 0, so a value nested nine levels down counts as 1
    // whatever it holds.
    if (depth > 8) return 1;
    switch (value.type()) {
    case QJsonValue::Array: {
        int n = 0;
        for (const QJsonValue& item : value.toArray())
            n += shapeOf(item, depth + 1);
        return n;
    }
    case QJsonValue::Object: {
        int n = 0;
        const QJsonObject object = value.toObject();
        // A value under an empty key counts as 1 and is not walked: {"": [true], "a": 1.5} gives 1
        // + 3 = 4.
        for (auto it = object.begin(); it != object.end(); ++it)
            n += it.key().isEmpty() ? 1 : shapeOf(it.value(), depth + 1);
        return n;
    }
    case QJsonValue::Double:
        // toInteger gives 0 for a number with a fraction, so 2.0 yields 2 while 1.5 compares with
        // 0 and yields 3.
        return value.toDouble() == double(value.toInteger()) ? 2 : 3;
    case QJsonValue::String:
        return value.toString().isEmpty() ? 4 : 5;
    case QJsonValue::Bool:
        return value.toBool() ? 6 : 7;
    default:
        return 8;
    }
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail("cannot read back", path.toUtf8());
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One folder serves every input of the process, so each run must clear or overwrite what the
    // last one left.
    static const QTemporaryDir folder;
    static const bool quiet =
        (qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}), true);
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = folder.path() + QStringLiteral("/defaults.json");
    // A copy kept for an earlier input would otherwise still be there when the last check reads
    // this name.
    QFile::remove(path + QStringLiteral(".corrupt.1"));
    {
        // The enclosing block closes the file, which flushes it, before the store opens the same
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            fail("cannot write the input", path.toUtf8());
    }

    kelo::DefaultsStore store(path);
    // Taken before setValue, so it speaks of the reading alone.
    const bool corrupt = !store.lastError().isEmpty();
    const QJsonObject read = store.values();
    if (corrupt && !read.isEmpty()) fail("a corrupt file gave values", bytes);
    if (shapeOf(read, 0) < 0) std::abort();

    if (!store.setValue(QStringLiteral("fuzz"), QJsonValue(1.5)))
        fail("the write failed", store.lastError().toUtf8());
    // insert replaces an existing "fuzz" key, so {"a": 2, "fuzz": 1} must become {"a": 2, "fuzz":
    // 1.5}. After a corrupt file only "fuzz" is expected.
    QJsonObject expected = read;
    expected.insert(QStringLiteral("fuzz"), 1.5);
    if (store.values() != expected) fail("the write lost a key that was read", bytes);
    // A second store has to read the file, so this checks what reached the disk and not the first
    // store's memory.
    const kelo::DefaultsStore again(path);
    if (again.values() != expected)
        fail("the written file reads back otherwise", QJsonDocument(again.values()).toJson() +
                                                          "\nexpected\n" +
                                                          QJsonDocument(expected).toJson());
    if (corrupt && contentsOf(path + QStringLiteral(".corrupt.1")) != bytes)
        fail("the corrupt file's bytes were not kept", bytes);
    return 0;
}
