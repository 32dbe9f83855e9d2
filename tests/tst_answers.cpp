// The answers that the generators share: y = ±(1/d)·x of the direct y-value kinds, in lowest
// terms, for every x and d that they draw.
#include "questions/answers.h"
#include "rig.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void directYInLowestTerms_data();
    void directYInLowestTerms();
};

void TestAnswers::directYInLowestTerms_data()
{
    // |y| = m/d for the constant ±1/d, in lowest terms.
    const char *const cells[7][4] = {
        {"0", "0", "0", "0"},       {"1/2", "1/3", "1/4", "1/5"}, {"1", "2/3", "1/2", "2/5"},
        {"3/2", "1", "3/4", "3/5"}, {"2", "4/3", "1", "4/5"},     {"5/2", "5/3", "5/4", "1"},
        {"3", "2", "3/2", "6/5"},
    };

    QTest::addColumn<int>("m");
    QTest::addColumn<int>("d");
    QTest::addColumn<bool>("negativeX");
    QTest::addColumn<int>("fracNum");
    QTest::addColumn<QString>("cell");

    // The constant -1/d of 比例 / ｙの値f's rows, +1/d of ｙの値R's; both kinds draw either.
    for (int fracNum : {-1, 1}) {
        for (int m = 0; m <= 6; ++m) {
            for (int d = 2; d <= 5; ++d) {
                for (bool negativeX : {false, true}) {
                    const QByteArray name = (negativeX ? "-" : "") + QByteArray::number(m) +
                                            (fracNum < 0 ? " x -1/" : " x 1/") +
                                            QByteArray::number(d);
                    QTest::newRow(name.constData())
                        << m << d << negativeX << fracNum << QString::fromLatin1(cells[m][d - 2]);
                }
            }
        }
    }
}

void TestAnswers::directYInLowestTerms()
{
    QFETCH(int, m);
    QFETCH(int, d);
    QFETCH(bool, negativeX);
    QFETCH(int, fracNum);
    QFETCH(QString, cell);

    // The state a direct y-value question leaves for a unit fraction, in the kinds it writes.
    Rig rig;
    Drill &drill = rig.drill;
    drill.ConstantA = int16_t(0);
    drill.FracNum = int16_t(fracNum);
    drill.FracDen = float(d);
    drill.ValueX = negativeX ? -float(m) : float(m);
    // The previous answer's fraction, which a whole answer hides.
    drill.board.setCaption(Slot::Label4_0, u" ｙ = －"_s);
    drill.board.show(Slot::Label4_1);
    drill.board.show(Slot::Label4_2);
    drill.board.setCaption(Slot::Label4_1, u"７"_s);
    drill.board.setCaption(Slot::Label4_2, u"８"_s);
    directYAnswer(drill);

    const bool negative = (negativeX != (fracNum < 0)) && m != 0;
    CompareYAnswer(rig, cell, negative);
}

QTEST_APPLESS_MAIN(TestAnswers)
#include "tst_answers.moc"
