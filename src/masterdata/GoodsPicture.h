#pragma once
#include <QLabel>

// The goods picture of the entry dialog and the picture viewer (Image1): the file named
// by a path, scaled down to fit and centred. JPEG, PNG, BMP and whatever else the image
// plugins read; an empty path, a missing file or one that can't be read clears the
// picture and says nothing.
class GoodsPicture : public QLabel {
    Q_OBJECT
public:
    explicit GoodsPicture(QWidget *parent = nullptr, QSize size = QSize(240, 240));
    void load(const QString &path);
    bool hasPicture() const { return !m_image.isNull(); }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void render();
    QImage m_image;
};
