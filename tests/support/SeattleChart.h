#pragma once

// The calibration of the Seattle sectional chart that the chart tests share:
// west -123.25, east -120.9, south 46.1, north 48.9, centre 47.5 -122.075, zoom 9.

#include <QByteArray>

namespace vtl::test {

inline const QByteArray kSeattleCalibration = "[ChartMetaData]\r\n"
                                              "type=SEC\r\n"
                                              "xmin=-123.25\r\n"
                                              "xmax=-120.9\r\n"
                                              "ymin=46.1\r\n"
                                              "ymax=48.9\r\n"
                                              "clat=47.5\r\n"
                                              "clon=-122.075\r\n"
                                              "customzoom=9\r\n";

} // namespace vtl::test
