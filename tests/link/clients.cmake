# The live link's clients against the plug-in in varx-host: the inspector page in
# headless Chromium driven by Playwright (browser/), and the Python client
# (python_test.py). Each starts varx-host itself, with examples/live.vxs and
# --serve on a free port, and reads the token from the folder of its log.
# Chromium is the machine's own (scripts/install-deps.sh browser), found on PATH
# when the tests run; Playwright never downloads one.
find_program(VARX_NODE node REQUIRED)
find_program(VARX_NPM npm REQUIRED)
find_package(Python3 COMPONENTS Interpreter REQUIRED)

# Playwright and uPlot from link/web's lock, with the packages for development,
# into this build (the plug-in's own installation leaves them out).
set(link_web ${PROJECT_SOURCE_DIR}/link/web)
set(VARX_LINK_TEST_NPM ${CMAKE_CURRENT_BINARY_DIR}/npm CACHE INTERNAL "")
set(link_npm_stamp ${VARX_LINK_TEST_NPM}/node_modules/.package-lock.json)
add_custom_command(OUTPUT ${link_npm_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VARX_LINK_TEST_NPM}
  COMMAND ${CMAKE_COMMAND} -E copy ${link_web}/package.json ${link_web}/package-lock.json ${VARX_LINK_TEST_NPM}
  COMMAND ${VARX_NPM} ci --prefix ${VARX_LINK_TEST_NPM} --ignore-scripts --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${link_npm_stamp}
  DEPENDS ${link_web}/package.json ${link_web}/package-lock.json
  COMMENT "npm ci: Playwright for the inspector page's tests")
add_custom_target(link_test_npm ALL DEPENDS ${link_npm_stamp})

set(link_client_env LINK_SERVER=runner VARX_HOST=$<TARGET_FILE:varx-host>)
add_test(NAME link_page_browser
  COMMAND ${CMAKE_COMMAND} -E env ${link_client_env} NODE_PATH=${VARX_LINK_TEST_NPM}/node_modules
          PLAYWRIGHT_OUTPUT=${CMAKE_CURRENT_BINARY_DIR}/playwright
          ${VARX_NODE} ${VARX_LINK_TEST_NPM}/node_modules/@playwright/test/cli.js test
          --config ${CMAKE_CURRENT_SOURCE_DIR}/browser/playwright.config.js)
add_test(NAME link_python_client
  COMMAND ${CMAKE_COMMAND} -E env ${link_client_env} ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/python_test.py)
set_tests_properties(link_page_browser PROPERTIES LABELS "link;browser" TIMEOUT 900)
set_tests_properties(link_python_client PROPERTIES LABELS "link;python" TIMEOUT 600)
