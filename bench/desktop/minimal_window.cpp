// The baseline of the start-up benchmark: the least a Qt Widgets program does to show one
// window with a menu bar, measured the same way as zemow (it quits after its first paint).
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

namespace {
class PaintedArea : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawText(20, 40, QStringLiteral("Price list date:"));
        if (!quitPosted_) {
            quitPosted_ = true;
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
    }

  private:
    bool quitPosted_ = false;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.setCentralWidget(new PaintedArea);
    window.resize(1000, 700);
    window.show();
    return QApplication::exec();
}
