#pragma once

namespace zorvic {

// How the home screen's gift box shows that a gift is on offer.
struct HomeSetting {
    float _TimeForOneVirbration = 0.1f;
    float _AngleVibrating = 5;
    int _NumberOfVibration = 6;
    int _NumberBit = 1;
    float _ValueAddScale = 0.2f;
    float _TimeForScale = 0.2f;

    float TimeForOneVirbration() const { return _TimeForOneVirbration; }
    float AngleVibrating() const { return _AngleVibrating; }
    int NumberOfVibration() const { return _NumberOfVibration; }
    int NumberBit() const { return _NumberBit; }
    float ValueAddScale() const { return _ValueAddScale; }
    float TimeForScale() const { return _TimeForScale; }
};

}  // namespace zorvic
