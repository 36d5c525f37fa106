// The floor of a Qt start: one window of the viewer's first size showing the
// picture at fit, decoded by Qt's own reader, with nothing else. Run it as a
// peer of the viewer (the perf scripts take any program as "NAME FILE") to
// see what of the viewer's start is Qt's and the window system's.
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QSize window(721, 524);
    QLabel label;
    label.setAlignment(Qt::AlignCenter);
    if (argc > 1) {
        QImageReader reader(QString::fromLocal8Bit(argv[1]));
        QSize size = reader.size();
        if (size.width() > window.width() || size.height() > window.height())
            reader.setScaledSize(size.scaled(window, Qt::KeepAspectRatio));
        label.setPixmap(QPixmap::fromImage(reader.read()));
    }
    label.resize(window);
    label.show();
    return QApplication::exec();
}
