// The charts' geometry: readable axes that cover the figures, the balance
// axis on the hours axis' grid lines, and every bar and point where its
// figure puts it.
#include "core/ScalaGrafico.h"

#include <gtest/gtest.h>

namespace tempix::grafico {
namespace {

TEST(ScalaGrafico, PassiLeggibili) {
    const struct {
        long long minimo, atteso;
    } casi[] = {{-5, 1},        {0, 1},         {1, 1},          {3, 5},
                {11, 15},       {16, 30},       {31, 60},        {61, 120},
                {121, 300},     {301, 600},     {2280, 3000},    {3001, 6000},
                {26400, 30000}, {60000, 60000}, {60001, 120000}, {1000000, 1200000}};
    for (const auto& c : casi)
        EXPECT_EQ(PassoLeggibile(c.minimo), c.atteso) << c.minimo;
}

// Every axis covers its figures and zero, starts and ends on a tick, and
// uses the smallest readable step that keeps within the intervals asked.
TEST(ScalaGrafico, AsseCheCopre) {
    const struct {
        long long basso, alto;
        std::size_t intervalli;
        Scala attesa;
    } casi[] = {
        {0, 11880, 5, {0, 12000, 3000}},    // a year's months: 0 to 200 hours by 50
        {9000, 11880, 5, {0, 12000, 3000}}, // the bars always start from zero
        {0, 132000, 5, {0, 150000, 30000}}, // years: 0 to 2500 hours by 500
        {-90, 400, 5, {-120, 480, 120}},    // both signs
        {-500, -20, 5, {-600, 0, 120}},     // below zero only
        {0, 0, 5, {0, 60, 15}},             // nothing: one hour
        {0, 7, 5, {0, 8, 2}},               // a few minutes
        {0, 12000, 1, {0, 12000, 12000}},   // one interval
    };
    for (const auto& c : casi) {
        const Scala s = ScalaLeggibile(c.basso, c.alto, c.intervalli);
        EXPECT_EQ(s, c.attesa) << c.basso << " " << c.alto;
        EXPECT_LE(s.minimo, std::min(c.basso, 0LL));
        EXPECT_GE(s.massimo, std::max(c.alto, 0LL));
        EXPECT_EQ(s.minimo % s.passo, 0);
        EXPECT_EQ(s.massimo % s.passo, 0);
        EXPECT_LE(s.Intervalli(), c.intervalli);
        EXPECT_EQ(s.Tacche().size(), s.Intervalli() + 1);
        EXPECT_EQ(s.Tacche().front(), s.minimo);
        EXPECT_EQ(s.Tacche().back(), s.massimo);
    }
}

// The balance axis has exactly the hours axis' intervals, so its ticks sit on
// the same grid lines, and zero is one of them.
TEST(ScalaGrafico, SaldoSulleStesseLinee) {
    const struct {
        long long basso, alto;
        std::size_t intervalli;
    } casi[] = {{0, 1568, 4}, {-640, 25955, 5}, {-33750, -100, 5}, {0, 0, 4}, {-3, 2, 3}, {-59, 61, 2}};
    for (const auto& c : casi) {
        const Scala s = ScalaConIntervalli(c.basso, c.alto, c.intervalli);
        EXPECT_EQ(s.Intervalli(), c.intervalli) << c.basso << " " << c.alto;
        EXPECT_LE(s.minimo, std::min(c.basso, 0LL));
        EXPECT_GE(s.massimo, std::max(c.alto, 0LL));
        EXPECT_EQ(s.minimo % s.passo, 0);
        EXPECT_EQ(PassoLeggibile(s.passo), s.passo);
        // No smaller readable step would have done (an empty span counts as one hour).
        const long long alto = c.basso == 0 && c.alto == 0 ? 60 : std::max(c.alto, 0LL);
        if (s.passo > 1) {
            long long minore = 1;
            while (PassoLeggibile(minore + 1) < s.passo)
                minore = PassoLeggibile(minore + 1);
            const long long da = (std::min(c.basso, 0LL) / minore - (std::min(c.basso, 0LL) % minore != 0)) * minore;
            EXPECT_LT(da + static_cast<long long>(c.intervalli) * minore, alto) << minore;
        }
    }
    EXPECT_EQ(ScalaConIntervalli(0, 1568, 4), (Scala{0, 2400, 600}));
    // From -6000 five steps of 6000 stop short of 25955: the next step it is.
    EXPECT_EQ(ScalaConIntervalli(-640, 25955, 5), (Scala{-12000, 48000, 12000}));
}

TEST(ScalaGrafico, EtichetteDelleTacche) {
    const Scala ore{-600, 1200, 600};
    EXPECT_EQ(EtichettaTacca(-600, ore), "-10");
    EXPECT_EQ(EtichettaTacca(0, ore), "0");
    EXPECT_EQ(EtichettaTacca(1200, ore), "20");
    // Steps below an hour: hours and minutes, as the tables write them.
    const Scala minuti{-45, 90, 15};
    EXPECT_EQ(EtichettaTacca(-45, minuti), "-0.45");
    EXPECT_EQ(EtichettaTacca(60, minuti), "1.00");
    EXPECT_EQ(EtichettaTacca(75, minuti), "1.15");
}

TEST(ScalaGrafico, FrazioniSullAsse) {
    const Scala s{-600, 1800, 600};
    EXPECT_DOUBLE_EQ(s.Frazione(-600), 0.0);
    EXPECT_DOUBLE_EQ(s.Frazione(0), 0.25);
    EXPECT_DOUBLE_EQ(s.Frazione(1800), 1.0);
    EXPECT_DOUBLE_EQ(s.Frazione(900), 0.625);
}

// Each slot's bars and point stand where its figures put them, in the
// points' order, the pair inside its slot, the worked bar left of the expected one.
TEST(ScalaGrafico, ModelloDelleColonne) {
    const std::vector<riepiloghi::PuntoGrafico> punti{
        {"Gen", 11718, 11664, 54}, {"Feb", 10960, 10800, 214}, {"Mar", 0, 0, 214}, {"Apr", 11611, 11852, -27}};
    const ModelloGrafico m = CalcolaModelloGrafico(punti);
    EXPECT_EQ(m.ore, (Scala{0, 12000, 3000}));
    EXPECT_EQ(m.saldo.Intervalli(), m.ore.Intervalli());
    EXPECT_DOUBLE_EQ(m.base, 0.0);
    EXPECT_DOUBLE_EQ(m.zeroSaldo, m.saldo.Frazione(0));
    EXPECT_GT(m.zeroSaldo, 0.0); // the balance dips below zero in April
    ASSERT_EQ(m.colonne.size(), punti.size());
    double prima = 0;
    for (std::size_t i = 0; i < punti.size(); ++i) {
        const Colonna& c = m.colonne[i];
        EXPECT_EQ(c.etichetta, punti[i].etichetta);
        EXPECT_DOUBLE_EQ(c.lavorati, m.ore.Frazione(punti[i].lavorati));
        EXPECT_DOUBLE_EQ(c.previsti, m.ore.Frazione(punti[i].previsti));
        EXPECT_DOUBLE_EQ(c.saldo, m.saldo.Frazione(punti[i].saldo));
        EXPECT_DOUBLE_EQ(c.centro, (static_cast<double>(i) + 0.5) / 4);
        EXPECT_GT(c.centro, prima);
        prima = c.centro;
        EXPECT_LT(c.lavoratiDa + c.larghezza, c.previstiDa);
        EXPECT_GT(c.lavoratiDa, static_cast<double>(i) / 4);
        EXPECT_LT(c.previstiDa + c.larghezza, static_cast<double>(i + 1) / 4);
    }
    // A worked bar of 11718 minutes on an axis of 12000.
    EXPECT_NEAR(m.colonne[0].lavorati, 11718.0 / 12000.0, 1e-12);
    EXPECT_DOUBLE_EQ(m.colonne[2].lavorati, 0.0);

    // Few slots do not make wide bars; no points, no slots.
    EXPECT_LE(CalcolaModelloGrafico({{"Gen", 600, 600, 0}}).colonne[0].larghezza, 0.06);
    const ModelloGrafico vuoto = CalcolaModelloGrafico({});
    EXPECT_TRUE(vuoto.colonne.empty());
    EXPECT_EQ(vuoto.ore.Intervalli(), vuoto.saldo.Intervalli());
}

TEST(ScalaGrafico, EtichetteSottoLAsse) {
    using V = std::vector<std::size_t>;
    EXPECT_EQ(ColonneConEtichetta(12, 1.2, 0.8), (V{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Crowded: every third, counted back from the last.
    EXPECT_EQ(ColonneConEtichetta(8, 0.35, 0.9), (V{1, 4, 7}));
    EXPECT_EQ(ColonneConEtichetta(1, 0.1, 5.0), (V{0}));
    EXPECT_EQ(ColonneConEtichetta(0, 1.0, 1.0), V{});
    EXPECT_EQ(ColonneConEtichetta(3, 0.0, 1.0), (V{2}));
}

} // namespace
} // namespace tempix::grafico
