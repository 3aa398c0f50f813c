/*
 * Holds the fixed tables that simulated sessions draw their partners and file names from. Each
 * table is built on its first call and shared by reference afterwards. DrawSession picks by index,
 * so adding, removing or moving a system or station changes what a given seed writes.
 */
#include "RemoteSystems.h"

// Two entries share zone, net and node and differ only in the point. A hex escape runs on over
// following hex digits, so a letter from a to f can't directly follow one.
const std::vector<TMailSystem>& MailSystems()
{
    // "\x81" and "\x94" are u and o with diaeresis in code page 437.
    static const std::vector<TMailSystem> systems{
        {"Lakeside Hub", "Anna Berger", 2, 280, 1, 0, "Z\x81rich"},
        {"Northwind BBS", "Tom Okafor", 1, 201, 3, 0, "Portland, OR"},
        {"Quiet Harbour", "Mia Lindqvist", 2, 203, 15, 0, "G\x94teborg"},
        {"Red Kite Point", "Sam Reyes", 2, 280, 1, 7, "Madrid"},
        {"Outback Relay", "", 3, 640, 22, 0, "Alice Springs"},
        {"Kestrel Node", "Jo Park", 6, 600, 100, 0, "Busan"},
    };
    return systems;
}

const std::vector<TFaxStation>& FaxStations()
{
    static const std::vector<TFaxStation> stations{
        {"BERGER TREUHAND", "+41 44 555 0101"},
        {"", "+1 503 555 0188"},
        {"CITY PRINT", "+49 30 555 0142"},
    };
    return stations;
}

const std::vector<std::string>& InboundFileNames()
{
    static const std::vector<std::string> names{"0000FFFE.MO1", "NODEDIFF.A23", "PICTURES.ZIP", "WEATHER.ZIP",
                                                "3A2B1C0D.PKT"};
    return names;
}

const std::vector<std::string>& OutboundFileNames()
{
    static const std::vector<std::string> names{"00FF01A2.PKT", "NEWS.ZIP", "ALLFILES.LZH", "00FF01A3.TU1"};
    return names;
}

const std::vector<std::string>& FileRequests()
{
    static const std::vector<std::string> names{"FILES", "NODELIST", "ALLFILES.LZH"};
    return names;
}
