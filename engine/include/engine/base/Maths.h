#pragma once
// The transcendental functions the game and the engine use, written here in
// plain IEEE arithmetic so that every platform computes the same bits: the C
// libraries (glibc on the desktop, musl in the browser build) round some
// results of sinf, powf and the like differently in the last place, and a
// replay recorded on one must play to the same trace on the other.
//
// Each double function is within about one unit in the last place of the
// true value; each float function is the double one rounded once to float,
// so it is nearly always the correctly rounded result. Special values (zeros,
// infinities, NaN) follow the C library's rules. sqrt, fabs, floor, ceil,
// trunc, round, fmod and remainder are exact in every C library and are not
// repeated here.
//
// Call them qualified (maths::sin) so the overload set is only this one.

namespace engine::maths {

double sin(double x);
double cos(double x);
/// Both at once, from one argument reduction.
void sincos(double x, double* sine, double* cosine);
double tan(double x);
double asin(double x);
double acos(double x);
double atan(double x);
double atan2(double y, double x);
double exp(double x);
double log(double x);
double pow(double x, double y);

float sin(float x);
float cos(float x);
void sincos(float x, float* sine, float* cosine);
float tan(float x);
float asin(float x);
float acos(float x);
float atan(float x);
float atan2(float y, float x);
float exp(float x);
float log(float x);
float pow(float x, float y);

} // namespace engine::maths
