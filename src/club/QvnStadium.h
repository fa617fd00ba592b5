#pragma once
// A club's stadium as the club model sees it.
#include <cstdint>

class CQvnStadium
{
public:
    // The ticket price; -1 while it cannot be read.
    int32_t GetPrecioEntrada() const
    {
        // Pending: the price kept by the stadium's script object.
        return -1;
    }
    void SetPrecioEntrada(int32_t /*price*/)
    {
        // Pending: the price kept by the stadium's script object.
    }
    // Attendance of the last home match and the seats.
    int32_t GetUltimaAsistencia() const
    {
        // Pending: the attendance kept by the stadium's script object.
        return 0;
    }
    int32_t GetCapacity() const
    {
        // Pending: the seats kept by the stadium's script object.
        return 0;
    }
    // The sponsor of the stadium, when it has one, and its name.
    bool HasSponsor() const
    {
        // Pending: the sponsor kept by the stadium's script object.
        return false;
    }
    const char* GetSponsorC() const
    {
        // Pending: the sponsor's name kept by the stadium's script object.
        return "";
    }
};
