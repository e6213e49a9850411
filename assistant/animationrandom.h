#pragma once

// Chooses among a kind's animations. The component uses the system's random
// generator; tests put in a scripted source so the choice is known.
class AnimationRandom
{
public:
    virtual ~AnimationRandom() = default;
    // A uniform integer in 0 ... n - 1; 0 when n <= 0.
    virtual int random(int n) = 0;
};

class SystemAnimationRandom final : public AnimationRandom
{
public:
    int random(int n) override;
};
