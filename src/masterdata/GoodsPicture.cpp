/*
 * Shows the image at a path, scaled to fit the label. load reads the file once into m_image,
 * render scales that copy, and each resize renders again from the original.
 */
#include "GoodsPicture.h"
#include <QImageReader>

using namespace Qt::StringLiterals;

GoodsPicture::GoodsPicture(QWidget *parent, QSize size) : QLabel(parent)
{
    setObjectName(u"Image1"_s);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(size);
}

void GoodsPicture::load(const QString &path)
{
    m_image = QImage();
    if (!path.trimmed().isEmpty()) {
        QImageReader reader(path.trimmed());
        // Applies the orientation stored in the file, such as EXIF rotation, as the image is read.
        reader.setAutoTransform(true);
        m_image = reader.read();   // a null image when the file is missing or unreadable
    }
    render();
}

void GoodsPicture::render()
{
    if (m_image.isNull()) {
        clear();
        return;
    }
    // boundedTo keeps small images from being enlarged: a 240×240 label shows an 800×600 image at
    // 240×180 and a 100×80 image at its own size.
    const QSize box = size().boundedTo(m_image.size());
    setPixmap(QPixmap::fromImage(m_image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void GoodsPicture::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    // Renders again from the unscaled original, so growing the label does not blur the picture.
    if (!m_image.isNull())
        render();
}
