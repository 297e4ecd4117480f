// The data exports of the simulator for the assimilation driver.
#pragma once

// Writes "PreSatDataL.dat": the elapsed time, the pressure and water saturation of every grid
// cell, the bottom-hole pressure of the last well and the rates and pressure of every other
// well. Called once after the time loop.
void WRITEPRESATDATAL();
