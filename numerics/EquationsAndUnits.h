#pragma once
// The equations the numerics discretise, their unknowns, the time scheme and the units of everything.
// Stated once here; the assembly (numerics/assembly) and the integration-point terms (numerics/points)
// say which term of these equations they build.
//
// Sign conventions
//   p  pore-water pressure, positive in compression; a negative p is a suction (psi = -p).
//   h  total head, h = p / gamma_w + y, y the elevation (the node's y; its z in the plan view).
//   T  temperature.
//   c  gas concentration.
//   Q, Qh, Qg  boundary fluxes (per unit volume in the equations, nodal in the discrete form), positive
//              into the domain.
//   The nodes hold h; the equations are written in p, and HeadToPressure / PressureToHead convert.
//
// 1. Water, liquid and vapour together, in p (WaterHeatSystem, equation 2n of the n-th node with equations)
//
//      m_w dp/dt = div( K grad h ) + div( Dv grad p ) + div( Dt grad T ) + Q
//
//    K        hydraulic conductivity tensor (from the material's log10 K function, anisotropy ratio and angle)
//    m_w      d theta / d p, the slope of the water-content function; R = gamma_w m_w per integration point
//    Dv       isothermal vapour term: the vapour flux driven by the pressure through the relative humidity
//             hr = exp(p Mw / (rho_w R (T + 273.3))) (Edlefsen and Anderson 1943; Philip and de Vries 1957)
//    Dt       thermal vapour term: the vapour flux driven by the temperature through the slope of the
//             saturation vapour density
//    With h = p / gamma_w + y the liquid part splits into (K / gamma_w) grad p, the conductivity term, and
//    K grad y, the gravity term.
//
// 2. Heat, in T (WaterHeatSystem, equation 2n + 1)
//
//      C dT/dt = div( lambda grad T ) + Lv div( Dv grad p + Dt grad T ) + Qh
//
//    lambda   thermal conductivity of the soil with its water and ice
//    C        volumetric heat capacity, plus the apparent capacity of phase change: while a point freezes
//             or thaws, Lf x (ice formed) / 1.09 per degree (numerics/points/HeatPointTerms.h)
//    Lv       latent heat of vaporisation per unit volume of liquid water (VapourLatentHeatOf): the
//             vapour flux of the water equation carries its latent heat
//
// 3. Gas (GasSystem, equation n): one concentration per node with equations, linear and driven by the
//    water and heat state; not coupled back into them. Solved once after the water and heat of a steady
//    analysis and once after every step of a transient one (numerics/gas/GasTransfer.h).
//
//      theta_eq dc/dt = div( Dg grad c ) - decay theta_eq c + Qg,    theta_eq = theta_a + H theta_w
//
//    Dg the gas diffusion coefficient and H the water/air partition coefficient (oxygen or radon,
//    numerics/gas/GasProperties.h), theta_a and theta_w the air and water contents of the integration
//    point (the pore space less ice is theta_a + theta_w), decay the material's first-order constant
//    ln 2 / half-life. theta_eq is the storage coefficient: the gas in the air and dissolved in the water.
//    The steady state is the limit dc/dt = 0 with the decay kept: div( Dg grad c ) - decay theta_eq c = 0.
//
// Discretisation (Galerkin, per element; B the 2 x 8 derivatives of the shape functions N, w the point's
// weight detJ x wr x ws x thickness, times the radius in the axisymmetric view):
//   Kw = sum w B' (K / gamma_w + Dv) B     conductivity and isothermal vapour   (water rows, p columns)
//   Gw = sum w B' K B                      gravity, on the right-hand side as -Gw y
//   Vh = sum w B' Dt B                     thermal vapour                       (water rows, T columns)
//   Sw = sum w R N N'                      water storage at the points (recorded; the steps use the nodal
//                                          storage below)
//   Kh = sum w B' (lambda + Lv Dt) B       conduction and thermal vapour heat   (heat rows, T columns)
//   Lv Vw, Vw = sum w B' Dv B              isothermal vapour heat               (heat rows, p columns)
//   Sh = sum w C N N'                      heat storage
//   Kg = sum w B' Dg B                     gas diffusion
//   Mg = sum w theta_eq N N'               gas storage, lumped on every element
//   Rg = sum w decay theta_eq N N'         gas decay, lumped on every element
// The gas terms take the point's state at the step's mean in a time-stepping analysis and at the
// solution itself in a steady one.
//
// Conductivity. K is taken at the current iteration's state, never at the step's start or mean: at a
// wetting front K of the step's start lags a whole step behind the water, and the front stalls. Gravity
// takes the same K (a column at rest stays at rest).
//   steady state:   K at the point's own pressure (the nodal pressures interpolated there).
//   time stepping:  the liquid conductance is built between the element's node pairs
//                   (numerics/assembly/PairConductance.h). With S = sum w B' A B, the element's
//                   conductances at unit K (A the anisotropy tensor), C_ij = k_ij S_ij for i != j and
//                   C_ii = -sum_{j != i} C_ij; the liquid flux is C (p / gamma_w + y), so Kw = C / gamma_w
//                   + Vw and Gw = C. With a uniform K, C is the Galerkin matrix K S itself. k_ij is the
//                   Kirchhoff (integral) mean of K between the two nodes' current pressures,
//                     k_ij = (Phi(p_j) - Phi(p_i)) / (p_j - p_i),   Phi(p) = integral of K dp,
//                   K at the middle where the two nearly agree: the conductance that carries steady
//                   capillary flow between two points at those pressures exactly (Szymkiewicz 2009;
//                   Belfort, Ackerer and Younes 2009 compare it with the usual means of K between
//                   nodes). Phi comes from the material's log10 K curve by Gauss-Legendre on pieces over
//                   which K moves by at most half a decade, tabled per curve
//                   (numerics/points/ConductivityIntegral.h). K at the interpolated pressure nearly
//                   vanishes between a wet and a dry node (the pressure there is almost as dry as the dry
//                   node), so a front entering dry soil needs elements of about 1 mm to advance; the mean
//                   over the pair lets it cross ordinary elements at the rate its pressures say. The
//                   capillary part of the pair flux, k_ij S_ij (p_j - p_i), is S_ij (Phi(p_j) - Phi(p_i)):
//                   the element's Galerkin matrix S applied to the nodal Phi, the Kirchhoff transform of
//                   the capillary term, on every shape.
//                   How the pair mean and the means it replaced compare with a converged reference is in
//                   bench/README.md.
//                   An element with a point whose K does not follow the nodes freely keeps K at its
//                   points: a point holding ice takes K at the freezing suction, K read from an initial
//                   property file stays for the first iteration, and the surface elements of an
//                   infiltrating climate node keep log10 K linear in p between K at zero pressure and K at
//                   the step's start, evaluated at the current pressure; its other points interpolate K
//                   from the nodes, K = sum N_i K(p_i), kept between the smallest and the largest nodal K.
// Water storage (time stepping), lumped by nodes in the mass-conservative form of Celia, Bouloutas and
// Zarba (1990): node i of an element holds the volume V_i (the diagonal of sum w N N', scaled to keep the
// element's volume) at the water content theta(p_i) of the element's material, and a step stores
//   sum_i V_i (theta(p_i) - theta(pn_i)),   linearised as V_i (theta(p*) - theta(pn) + C(p*) (p - p*))
// with theta and C = d theta / d p at the last iteration's pressure p*: exact once the iterations agree,
// whatever the curve's shape. Storage at the points (from the interpolated pressure) gave a wet node
// only the water of a point between it and its dry neighbour.
//
// Time scheme: theta-weighted steps of increment dt with the weight theta of the step's end
// (TimeWeightingFactor; 1, fully implicit, on the first step), V C and V theta the nodal storage above:
//   (dt theta Kw + V C + D) p + dt theta Vh T
//       = V (C p* - theta(p*) + theta(pn)) + D p* - dt (1 - theta) (Kw pn + Vh Tn) - dt Gw y + dt Qw
//   dt theta Lv Vw p + (dt theta Kh + Sh) T = (Sh - dt (1 - theta) Kh) Tn - dt (1 - theta) Lv Vw pn + dt Qh
//   (Mg + dt (Kg + Rg)) c = Mg cn + dt Qg          the gas, always implicit (backward Euler)
// pn, Tn, cn at the previous step; Qw, Qh the boundary fluxes weighted (1 - theta) before, theta after.
// Gravity acts over the whole step whatever the weighting (a column at rest stays at rest). Sh is lumped
// on every element.
//
// Iterations. Each step iterates from the last iteration's state p*, T*. In a time-stepping analysis the
// water rows are Newton's for the liquid flux (Paniconi and Putti 1994; Lehmann and Ackerer 1998): D is
// the derivative of the liquid flux through K: between node pairs, D_ij = sum_l S_il dk_il/dp_j
// (dt theta (p*_l - p*_i) / gamma_w + dt (y_l - y_i)) with dk_il/dp_l = (K(p_l) - k_il) / (p_l - p_i);
// at the points, D_ij = dt theta sum w B_i' (K / k) (B p*) / gamma_w dk/dp_j + dt sum w B_i' (K / k) (B y)
// dk/dp_j, k the point's K before anisotropy, dk/dp_j = N_j dK/dp(p_j); with the storage linearised as
// above; the vapour and heat terms stay Picard's (coefficients of the last
// iteration). There the change of log10 K between iterations is not limited: a K held at a limit while
// its pressure moved on is not the K the derivatives belong to, and the iterations stall. A steady
// analysis iterates Picard's way with the change of log10 K between iterations limited.
//
// Units by unit system (the first letter of the ANALYSIS line's unit text)
//
//   quantity                 "J/s/m/C"          "kJ/day/m/C"        "Btu/hr/ft/F"
//   length, elevation y      m                  m                   ft
//   time t, dt               s                  day                 hr
//   p, psi                   kPa                kPa                 lb/ft2 (psf)
//   h                        m                  m                   ft
//   T                        C                  C                   F
//   gamma_w                  kN/m3 (9.807)      kN/m3 (9.807)       lb/ft3 (62.4)
//   K                        m/s                m/day               ft/hr
//   m_w                      1/kPa              1/kPa               1/psf
//   R = gamma_w m_w          1/m                1/m                 1/ft
//   Dv                       m2/(s kPa)         m2/(day kPa)        ft2/(hr psf)   (the units of K / gamma_w)
//   Dt                       m2/(s C)           m2/(day C)          ft2/(hr F)
//   lambda                   J/(s m C)          kJ/(day m C)        Btu/(hr ft F)
//   C                        J/(m3 C)           kJ/(m3 C)           Btu/(ft3 F)
//   Lf (latent heat of       J/m3 (3.34e8)      kJ/m3 (334000)      Btu/ft3 (8975)
//     fusion, per volume)
//   Lv (of vaporisation)     J/m3 (2.46e9)      kJ/m3 (2.46e6)      Btu/ft3 (6.60244e4)
//   psi_max                  kPa (1e6)          kPa (1e6)           psf (2.0885e7)
//   Q (nodal water flux)     m3/s               m3/day              ft3/hr   (over the element thickness)
//   Qh (nodal heat flux)     J/s                kJ/day              Btu/hr
//   Dg                       m2/s               m2/day              ft2/hr
//   Qg (nodal gas flux)      c m3/s             c m3/day            c ft3/hr (over the element thickness)
//   decay                    1/s                1/day               1/hr
//   theta, theta_a, theta_w, hr, ice content: volume fractions, no unit; c in the unit the model gives it
//   (the atmosphere's oxygen at a climate node is 280, 0.017472 in the imperial system), per volume of air.
// The vapour terms are evaluated in kPa and C and converted (NumericsConstants.h); the climate routines
// keep their own quantities in SI whatever the unit system.
