/* What c_interface.c, built as C, reports to the tests. */
#ifndef TAVO_TESTS_C_INTERFACE_H
#define TAVO_TESTS_C_INTERFACE_H

#ifdef __cplusplus
extern "C" {
#endif

/* isann, isqrs, map1, map2, annpos, mamap(c, 0), mamap(c, -1), ammap */
#define C_MACRO_COUNT 8

int c_interface_function_count(void);
void c_header_macros(int code, int values[C_MACRO_COUNT]);
int c_header_setters(void);
int c_macro_single_evaluation(void);
int c_memory_macros(void);

#ifdef __cplusplus
}
#endif

#endif
