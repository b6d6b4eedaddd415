// window_probe <window-id> <name=image.png>...: grabs the X11 window and prints the name of the
// image its screen area looks most like, then each image's distance. The images are snapshots
// of the device at two pixels per point; the window shows it at one.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The part of the screen that differs between pages, in points.
const QRect screenArea(20, 40, 260, 440);

double distance(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = screenArea.top(); y <= screenArea.bottom(); ++y)
        for (int x = screenArea.left(); x <= screenArea.right(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (screenArea.width() * screenArea.height());
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: window_probe <window-id> <name=image.png>...\n", stderr);
        return 2;
    }
    bool ok = false;
    const WId window = arguments.at(1).toULongLong(&ok, 0);
    if (!ok) return 2;
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(window)
                             .toImage()
                             .scaled(300, 590, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    if (shown.isNull()) {
        std::fputs("window_probe: the window could not be grabbed\n", stderr);
        return 1;
    }
    QString nearest;
    double best = std::numeric_limits<double>::max();
    QStringList report;
    for (const QString& argument : arguments.mid(2)) {
        const QString name = argument.section(u'=', 0, 0);
        const QImage image = QImage(argument.section(u'=', 1))
                                 .scaled(300, 590, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        if (image.isNull()) {
            std::fprintf(stderr, "window_probe: cannot read %s\n", qPrintable(argument));
            return 2;
        }
        const double d = distance(shown, image);
        report << QStringLiteral("%1 %2").arg(name).arg(d, 0, 'f', 1);
        if (d < best) {
            best = d;
            nearest = name;
        }
    }
    std::printf("%s (%s)\n", qPrintable(nearest), qPrintable(report.join(", ")));
    return 0;
}
