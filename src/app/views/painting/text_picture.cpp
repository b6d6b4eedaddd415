/*
 * Lays out one line of text at twice its point size and shows it as a painted picture or as a QML
 * Text at half scale. A changed property runs relayout(), which sets the implicit size and calls
 * show() to choose between the two; new geometry or a new window goes to show() directly. The
 * canvas keeps no text: its paint() asks line() for the fitted font, text and left edge. Nothing
 * is shown until the component is complete.
 */
#include "app/views/painting/text_picture.h"

#include "app/views/painting/device_fonts.h"
#include "app/views/painting/scaled_window.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTextLayout>
#include <cmath>

namespace kelo {
namespace {

// One line laid out as Qt Quick's Text lays it out: its natural width, height and ascent.
struct Laid {
    double width = 0, height = 0, ascent = 0;
};
Laid lay(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return {};
    }
    // Far wider than the text, so the width does not break the line.
    line.setLineWidth(1e9);
    layout.endLayout();
    return {line.naturalTextWidth(), line.height(), line.ascent()};
}

// The Text a TextPicture shows small glyphs with, compiled once for each engine.
QQmlComponent* textComponent(QQmlEngine* engine) {
    if (!engine) return nullptr;
    static const QString name = QStringLiteral("kelo.TextPicture.text");
    // The engine is the component's parent and so its cache: the component is found again by
    // object name and dies with its engine.
    if (auto* made = engine->findChild<QQmlComponent*>(name, Qt::FindDirectChildrenOnly))
        return made;
    auto* made = new QQmlComponent(engine, engine);
    made->setObjectName(name);
    // An alignment of its own from the start: a Text left to find one asks the input method for
    // the writing direction, which under Wayland may not answer yet (Qt 6.4 crashes there).
    made->setData("import QtQuick\nText { horizontalAlignment: Text.AlignLeft }", QUrl());
    return made;
}

} // namespace

TextPicture::TextPicture(QQuickItem* parent)
    : QQuickItem(parent), canvas_(new TextPictureCanvas(*this)) {}

QFont TextPicture::font(double size) const {
    QFont font(DeviceFonts::family());
    // A size of 14.3 gives 28.6, so 29 pixels; Qt refuses a pixel size of zero or less.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * 2))));
    font.setWeight(static_cast<QFont::Weight>(weight_));
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking_ * 2);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TextPicture::Line TextPicture::line() const {
    Line shown{font(size_), text_, 0};
    Laid laid = lay(text_, shown.font);
    const double room = 2 * width();
    if (width() > 0 && laid.width > room) {
        // The largest whole pixel size, down to the minimum, at which the line fits.
        const int largest = shown.font.pixelSize();
        // With size 20 and minimum 12, the loop tries 39 down to 24 pixels. Without a minimum,
        // smallest equals largest, so the loop is skipped and the line is elided at full size.
        const int smallest =
            std::min(largest, std::max(1, static_cast<int>(std::lround(minimumSize() * 2))));
        for (int pixels = largest - 1; pixels >= smallest && laid.width > room; --pixels) {
            shown.font.setPixelSize(pixels);
            laid = lay(text_, shown.font);
        }
        if (laid.width > room) {
            shown.text = QFontMetricsF(shown.font).elidedText(text_, Qt::ElideRight, room);
            laid = lay(shown.text, shown.font);
        }
    }
    if (alignment_ & Qt::AlignRight)
        shown.x = room - laid.width;
    else if (alignment_ & Qt::AlignHCenter)
        shown.x = (room - laid.width) / 2;
    return shown;
}

void TextPicture::componentComplete() {
    // The base call comes first, as it marks the item complete; before that relayout() returns at
    // once.
    QQuickItem::componentComplete();
    relayout();
}

void TextPicture::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    // Without this, a window the item has left would go on calling show().
    disconnect(scaleConnection_);
    if (auto* scaled = qobject_cast<ScaledWindow*>(value.window))
        scaleConnection_ =
            connect(scaled, &ScaledWindow::deviceScaleChanged, this, &TextPicture::show);
    show();
}

void TextPicture::relayout() {
    if (!isComponentComplete()) return;
    // Measured from the whole text at full size, not from line(), so the width the item is given
    // does not feed back into its implicit width.
    const Laid laid = lay(text_, font(size_));
    setImplicitSize(laid.width / 2, laid.height / 2);
    setBaselineOffset(laid.ascent / 2);
    show();
}

bool TextPicture::pictured() const {
    const double pixelsPerPoint = ScaledWindow::pixelsPerPoint(window());
    // A 40-point line has an 80-pixel font: that makes 40 at one pixel a point, drawn as glyphs
    // unless the flag is set, and 80 at two, drawn as a picture. line() gives the size after
    // shrinking, so the item's width counts too.
    return (picturedAtOnePixel_ && pixelsPerPoint <= 1) ||
           line().font.pixelSize() * pixelsPerPoint / 2 > 64;
}

void TextPicture::show() {
    if (!isComponentComplete()) return;
    const bool picture = pictured();
    canvas_->setVisible(picture);
    if (picture) {
        if (glyphs_) glyphs_->setVisible(false);
        canvas_->update();
        return;
    }
    if (!glyphs_) {
        QQmlComponent* made = textComponent(qmlEngine(this));
        glyphs_ = made ? qobject_cast<QQuickItem*>(made->create(qmlContext(this))) : nullptr;
        if (!glyphs_) return;
        // create() leaves ownership to the caller: the QObject parent frees the Text, the item
        // parent puts it in the scene.
        glyphs_->setParent(this);
        glyphs_->setParentItem(this);
        glyphs_->setScale(0.5);
        glyphs_->setTransformOrigin(TopLeft);
    }
    // As KText's Text: the doubled size at half the scale, shrinking and cutting in the width.
    const bool fits = minimumSize() < size_;
    glyphs_->setVisible(true);
    glyphs_->setProperty("text", text_);
    glyphs_->setProperty("color", color_);
    glyphs_->setProperty("font", font(size_));
    glyphs_->setProperty("horizontalAlignment", alignment_);
    glyphs_->setProperty("elide", Qt::ElideRight);
    glyphs_->setProperty("fontSizeMode", fits ? 1 /* Text.HorizontalFit */ : 0);
    glyphs_->setProperty("minimumPixelSize", font(minimumSize()).pixelSize());
    glyphs_->setWidth(2 * width());
    glyphs_->setHeight(fits ? 2 * height() : glyphs_->implicitHeight());
}

void TextPicture::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    const double margin = canvas_->margin();
    canvas_->setPosition(QPointF(-margin, -margin));
    canvas_->setSize(newGeometry.size() + QSizeF(2 * margin, 2 * margin));
    show();
}

TextPictureCanvas::TextPictureCanvas(TextPicture& text) : ScaledPaintedItem(&text), text_(text) {
    // The margin follows the point size, which can change while the item's geometry stays, so
    // geometryChange() alone would not keep the canvas in step.
    QObject::connect(&text, &TextPicture::lookChanged, this, [this] {
        const double m = margin();
        setPosition(QPointF(-m, -m));
        setSize(text_.QQuickItem::size() + QSizeF(2 * m, 2 * m));
    });
}

double TextPictureCanvas::margin() const {
    return std::ceil(text_.pointSize() / 4);
}

void TextPictureCanvas::paint(QPainter* painter) {
    const TextPicture::Line shown = text_.line();
    if (shown.text.isEmpty()) return;
    QTextLayout layout(shown.text, shown.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The margin is in points, so it is applied before the halving that line()'s doubled units
    // need.
    painter->translate(margin(), margin());
    painter->scale(0.5, 0.5);
    painter->setPen(text_.color());
    layout.draw(painter, QPointF(shown.x, 0));
}

} // namespace kelo
