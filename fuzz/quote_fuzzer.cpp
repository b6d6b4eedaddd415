// The quoted-text round trip: any text, quoted as the bridge quotes it, reads back exactly, alone
// and inside a larger script whose other statements it cannot change.
#include "core/format.h"
#include "platform/script/script.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using kelo::script::Descriptor;

QString quoted(const QString& text) {
    return QString::fromStdString(kelo::Format::appleScriptQuote(text.toStdString()));
}

void expect(const QString& source, const Descriptor& wanted) {
    kelo::script::Environment environment;
    const kelo::script::CompiledScript script(source, environment);
    const auto outcome = script.execute(environment);
    if (const auto* value = std::get_if<Descriptor>(&outcome); value && *value == wanted) return;
    std::fprintf(stderr, "the quoted text did not read back in:\n%s\n", qUtf8Printable(source));
    if (const auto* failure = std::get_if<kelo::script::Failure>(&outcome))
        std::fprintf(stderr, "failure %lld: %s\n", (long long)failure->number.value_or(0),
                     qUtf8Printable(failure->message.value_or(QString())));
    std::abort();
}

} // namespace

// The input is one text, or two split at the first zero byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype zero = bytes.indexOf('\0');
    const QString a = QString::fromUtf8(zero < 0 ? bytes : bytes.first(zero));
    const QString b = zero < 0 ? QString() : QString::fromUtf8(bytes.sliced(zero + 1));

    expect(QStringLiteral("return ") + quoted(a), Descriptor::text(a));
    expect(QStringLiteral("set x to {") + quoted(a) + QStringLiteral(", ") + quoted(b) +
               QStringLiteral("}\nif (count of x) is 2 then return x"),
           Descriptor::list({Descriptor::text(a), Descriptor::text(b)}));
    return 0;
}
