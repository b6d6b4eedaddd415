#pragma once

#include <QString>

namespace kelo {

// The outcome of the last library reading. A plain value, compared by kind and, for failed, by
// message.
class LibraryStatus {
public:
    enum class Kind { Failed, Loading, Ready };

    // Loading, the state before any reading ended.
    LibraryStatus() : LibraryStatus(Kind::Loading, {}) {}

    static LibraryStatus loading() { return LibraryStatus(Kind::Loading, {}); }
    static LibraryStatus ready() { return LibraryStatus(Kind::Ready, {}); }
    static LibraryStatus failed(QString message) {
        return LibraryStatus(Kind::Failed, std::move(message));
    }

    Kind kind() const { return kind_; }
    bool isLoading() const { return kind_ == Kind::Loading; }
    bool isReady() const { return kind_ == Kind::Ready; }
    bool isFailed() const { return kind_ == Kind::Failed; }
    // The failure's description; empty unless failed.
    const QString& message() const { return message_; }

    friend bool operator==(const LibraryStatus&, const LibraryStatus&) = default;

private:
    LibraryStatus(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}

    Kind kind_;
    QString message_;
};

} // namespace kelo
