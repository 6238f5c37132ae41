// The baseline of the start-up benchmark: the least a Qt Widgets program does to show a main
// window, one QMainWindow with one QLabel, quitting on the label's first paint as zemow quits
// on its first paint.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {
class FirstPaintLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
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
    window.setCentralWidget(new FirstPaintLabel(QStringLiteral("Price list date:")));
    window.resize(1000, 700);
    window.show();
    return QApplication::exec();
}
