// The program's prompter: the wait message placed in character cells of the screen.
#include "core/ui/QtPrompter.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using namespace ormbel;

// Checks how the prompter divides the screen into character cells and places its wait message on
// that grid. The expected pixels are computed from the measured cell size and the primary screen,
// so the tests don't depend on a particular font or resolution. The second test follows one
// message from showWait to hideWait.
class TestQtPrompter : public QObject {
    Q_OBJECT

private slots:
    void screenIsMeasuredInCharacterCells() {
        const QSize cell = QtPrompter::cellSize();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(cell.width() > 0 && cell.height() > 0);
        // Whole-number division drops a partial cell at the edge: 1925 pixels at 10 per cell give
        // 192 columns.
        QCOMPARE(QtPrompter::screenCells(),
                 QSize(screen.width() / cell.width(), screen.height() / cell.height()));
        // The row comes first and the column second, the reverse of QPoint's x and y.
        QCOMPARE(QtPrompter::cellPosition(3, 5),
                 screen.topLeft() + QPoint(5 * cell.width(), 3 * cell.height()));
        // Negative cells are held at the screen's corner.
        QCOMPARE(QtPrompter::cellPosition(-1, -4), screen.topLeft());
    }

    void waitMessageStandsAtItsCellUntilHidden() {
        QtPrompter prompter;
        const QSize cells = QtPrompter::screenCells();
        const QString text = QStringLiteral("Please waiting for language changes ...");
        const int row = cells.height() / 2 + 4;
        // Centres the text and moves it 20 columns to the right. The text has 39 characters, so on
        // 100 columns that is (100 - 39) / 2 = 30, plus 20 = 50.
        const int column = (cells.width() - int(text.size())) / 2 + 20;
        prompter.showWait(text, row, column);
        auto* label = qobject_cast<QLabel*>(prompter.waitWindow());
        QVERIFY(label);
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), QtPrompter::cellPosition(row, column));
        QVERIFY(label->windowFlags().testFlag(Qt::FramelessWindowHint));
        // QPointer turns null when the widget is destroyed. hideWait gives up the window at once,
        // but its deletion may come later, hence the polling below.
        QPointer<QWidget> gone = label;
        prompter.hideWait();
        QVERIFY(!prompter.waitWindow());
        QTRY_VERIFY(gone.isNull());
        prompter.hideWait(); // nothing left to hide
    }
};

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"
