// The PDF tests run once as they are and once under an Italian locale (LC_ALL=it_IT.UTF-8 from CTest):
// the locale is activated here so that any locale-dependent number formatting would show a comma.
#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
