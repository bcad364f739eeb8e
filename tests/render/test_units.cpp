// The lengths with units: each conversion on a table of cases (halves, negative values, the
// limits, the sign of jyoge, the scale around the page origin), and at compile time that units
// neither mix nor pass for one another.
#include <QTest>

#include "render/printcalibration.h"
#include "render/subroutins.h"
#include "unitstrings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

using namespace cs;

namespace {

template <typename A, typename B>
concept Addable = requires(A a, B b) { a + b; };
template <typename A, typename B>
concept Subtractable = requires(A a, B b) { a - b; };
template <typename A, typename B>
concept Ordered = requires(A a, B b) { a < b; };
template <typename A, typename B>
concept Scalable = requires(A a, B b) { a * b; };

static_assert(Addable<Mm, Mm> && Subtractable<Mm, Mm> && Addable<DevicePx, DevicePx> && Subtractable<DevicePx, DevicePx>);
static_assert(!Addable<Mm, DevicePx> && !Addable<DevicePx, Mm> && !Subtractable<Mm, DevicePx>);
static_assert(!Addable<Mm, TenthMm> && !Addable<TenthMm, Mm> && !Addable<TenthMm, DevicePx>);
// A bare number has no unit: it is given one by name, never by accident.
static_assert(!Addable<Mm, double> && !Addable<DevicePx, int> && !Subtractable<double, Mm>);
static_assert(!Ordered<Mm, DevicePx> && !Ordered<Mm, double> && !Ordered<TenthMm, int>);
// Scaled by a plain factor, never by another length.
static_assert(Scalable<Mm, double> && Scalable<double, Mm> && Scalable<DevicePx, double>);
static_assert(!Scalable<Mm, Mm> && !Scalable<Mm, DevicePx> && !Scalable<DevicePx, Mm>);

static_assert(!std::is_convertible_v<TenthMm, Mm> && !std::is_convertible_v<Mm, TenthMm>);
static_assert(!std::is_convertible_v<double, Mm> && !std::is_convertible_v<Mm, double>);
static_assert(!std::is_convertible_v<int, DevicePx> && !std::is_convertible_v<DevicePx, int>);
static_assert(!std::is_convertible_v<std::int32_t, TenthMm>);
static_assert(!std::is_assignable_v<Mm&, TenthMm> && !std::is_assignable_v<Mm&, DevicePx>);

// The conversions take their own unit and no other.
using ToDeviceX = decltype(&Subroutins::mmToDeviceX);
static_assert(std::is_invocable_r_v<DevicePx, ToDeviceX, const Subroutins&, Mm>);
static_assert(!std::is_invocable_v<ToDeviceX, const Subroutins&, TenthMm>);
static_assert(!std::is_invocable_v<ToDeviceX, const Subroutins&, DevicePx>);
static_assert(!std::is_invocable_v<ToDeviceX, const Subroutins&, double>);
static_assert(!std::is_invocable_v<decltype(&toDevicePx), TenthMm, int>);
static_assert(!std::is_invocable_v<decltype(&toDevicePx), DevicePx, int>);
static_assert(!std::is_invocable_v<decltype(&toMm), Mm> && !std::is_invocable_v<decltype(&toMm), std::int32_t>);
static_assert(!std::is_invocable_v<decltype(&devicePxToPoints), int, int>);

// Plain values: no cost over the number they hold.
static_assert(std::is_trivially_copyable_v<Mm> && sizeof(Mm) == sizeof(double));
static_assert(std::is_trivially_copyable_v<TenthMm> && sizeof(TenthMm) == sizeof(std::int32_t));
static_assert(std::is_trivially_copyable_v<DevicePx> && sizeof(DevicePx) == sizeof(int));
static_assert(std::is_trivially_copyable_v<PrintOffset>);

// The conversions hold in constant evaluation too.
static_assert(toDevicePx(Mm(25.4), 600) == DevicePx(600));
static_assert(toMm(TenthMm(-15)) == Mm(-1.5));
static_assert(PrintOffset(0, 10).onPage() == MmPoint{Mm(0.0), Mm(-1.0)});
static_assert(pointsToDevicePx(9, 600) == DevicePx(75));

} // namespace

class TestUnits : public QObject {
    Q_OBJECT

private slots:
    void millimetresToPixels_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("px");
        constexpr double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("an inch") << 25.4 << 600 << 600;
        QTest::newRow("A4 across at 600 dpi, 4960.63") << 210.0 << 600 << 4961;
        QTest::newRow("100 mm at 600 dpi, 2362.2") << 100.0 << 600 << 2362;
        QTest::newRow("negative, -2362.2") << -100.0 << 600 << -2362;
        QTest::newRow("2.5 to the even 2") << 63.5 << 1 << 2;
        QTest::newRow("5.5 to the even 6") << 139.7 << 1 << 6;
        QTest::newRow("0.5 to the even 0") << 0.127 << 100 << 0;
        QTest::newRow("-2.5 to the even -2") << -63.5 << 1 << -2;
        QTest::newRow("held at the far end") << 1e300 << 600 << MaxDevicePixels;
        QTest::newRow("held at the near end") << -inf << 600 << -MaxDevicePixels;
        QTest::newRow("no number is no distance") << std::numeric_limits<double>::quiet_NaN() << 600 << 0;
    }

    void millimetresToPixels()
    {
        QFETCH(double, mm);
        QFETCH(int, dpi);
        QFETCH(int, px);
        QCOMPARE(toDevicePx(Mm(mm), dpi), DevicePx(px));
    }

    // The hand-written rounding against the floating-point unit's own, halves and all.
    void roundingIsTheUnitsOwn()
    {
        for (int quarter = -4000; quarter <= 4000; ++quarter) {
            const double v = quarter / 4.0;
            QCOMPARE(roundHalfEven(v), static_cast<int>(std::nearbyint(v)));
        }
        for (const double v : {2147483646.5, -2147483647.5, 1048576.5, 1048577.5, 0.49999999999999994,
                               -0.49999999999999994, 4503599627370495.5, 1e-300}) {
            const double held = std::fmax(std::fmin(v, 2147483647.0), -2147483648.0);
            QCOMPARE(roundHalfEven(v), static_cast<int>(std::nearbyint(held)));
        }
    }

    // The em of a font and the pen: MulDiv, halves away from zero, and back from pixels.
    void pointsToPixels_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("pointsBack");
        QTest::newRow("9 pt at 600 dpi") << 9 << 600 << 75 << 9;
        QTest::newRow("9 pt at 30 dpi, 3.75") << 9 << 30 << 4 << 10;
        QTest::newRow("0.5 away from zero") << 1 << 36 << 1 << 2;
        QTest::newRow("-0.5 away from zero") << -1 << 36 << -1 << -2;
        QTest::newRow("no resolution") << 9 << 0 << 0 << -1;
    }

    void pointsToPixels()
    {
        QFETCH(int, points);
        QFETCH(int, dpi);
        QFETCH(int, px);
        QFETCH(int, pointsBack);
        QCOMPARE(pointsToDevicePx(points, dpi), DevicePx(px));
        QCOMPARE(devicePxToPoints(DevicePx(px), dpi), pointsBack);
    }

    // A device length scaled or halved lands on a whole pixel, halves to the even neighbour.
    void scaledPixels()
    {
        QCOMPARE(DevicePx(5) / 2.0, DevicePx(2));
        QCOMPARE(DevicePx(7) / 2.0, DevicePx(4));
        QCOMPARE(DevicePx(-5) / 2.0, DevicePx(-2));
        QCOMPARE(DevicePx(4961) * (96.0 / 600), DevicePx(794));
    }

    // Where the calibration and the scale put a page point: sayu to the right, jyoge up (page y
    // grows downward), each 0.1 mm a tenth of a millimetre; the scale leaves the page origin
    // where it is.
    void pagePointOnTheDevice_data()
    {
        QTest::addColumn<int>("sayu");
        QTest::addColumn<int>("jyoge");
        QTest::addColumn<int>("scale");  // 0.01 %, both ways
        QTest::addColumn<double>("offsetXmm");
        QTest::addColumn<double>("offsetYmm");
        QTest::addColumn<QPoint>("origin");  // page point (0, 0)
        QTest::addColumn<QPoint>("point");   // page point (100, 200)
        // 600 * 26.5 / 25.4 = 625.98, 600 * 39.9 / 25.4 = 942.52; + 100 mm = 2988.19, + 200 mm = 5666.93
        QTest::newRow("none") << 0 << 0 << 10000 << 0.0 << 0.0 << QPoint(626, 943) << QPoint(2988, 5667);
        QTest::newRow("sayu 15 is 1.5 mm right") << 15 << 0 << 10000 << 1.5 << 0.0 << QPoint(626, 943)
                                                 << QPoint(3024, 5667);
        QTest::newRow("jyoge 25 is 2.5 mm up") << 0 << 25 << 10000 << 0.0 << -2.5 << QPoint(626, 943)
                                               << QPoint(2988, 5608);
        QTest::newRow("negative both: left and down") << -7 << -13 << 10000 << -0.7 << 1.3 << QPoint(626, 943)
                                                      << QPoint(2972, 5698);
        // 600 * (26.5 + 101) / 25.4 = 3011.81, 600 * (39.9 + 202) / 25.4 = 5714.17
        QTest::newRow("1 % larger") << 0 << 0 << 10100 << 0.0 << 0.0 << QPoint(626, 943) << QPoint(3012, 5714);
        QTest::newRow("smallest jyoge, turned without overflow")
            << 0 << std::numeric_limits<std::int32_t>::min() << 10000 << 0.0 << 214748364.8 << QPoint(626, 943)
            << QPoint(2988, MaxDevicePixels);
    }

    void pagePointOnTheDevice()
    {
        QFETCH(int, sayu);
        QFETCH(int, jyoge);
        QFETCH(int, scale);
        QFETCH(double, offsetXmm);
        QFETCH(double, offsetYmm);
        QFETCH(QPoint, origin);
        QFETCH(QPoint, point);
        Subroutins units;
        units.beginDrawing(600);
        units.applyPrintCalibration(PrintCalibration(PrintOffset(sayu, jyoge), scale, scale));
        QCOMPARE(units.offsetXmm, Mm(offsetXmm));
        QCOMPARE(units.offsetYmm, Mm(offsetYmm));
        QCOMPARE(units.mmToDevicePoint({}), origin);
        QCOMPARE(units.mmToDevicePoint({units.offsetXmm + Mm(100), units.offsetYmm + Mm(200)}), point);
    }
};

QTEST_MAIN(TestUnits)
#include "test_units.moc"
