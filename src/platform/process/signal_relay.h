#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace kelo {

// Turns SIGTERM and SIGINT into a Qt signal on the event loop: the handler only writes a byte to
// a socket pair. One instance per process. UI thread only.
class SignalRelay : public QObject {
    Q_OBJECT
public:
    explicit SignalRelay(QObject* parent = nullptr);
    ~SignalRelay() override;
    SignalRelay(const SignalRelay&) = delete;
    SignalRelay& operator=(const SignalRelay&) = delete;

signals:
    void terminationRequested(int signalNumber);

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace kelo
