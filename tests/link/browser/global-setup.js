// One link for the whole run; its address and token go to the tests through the environment.
const { start } = require("./link-server");

module.exports = async () => {
  const link = await start();
  process.env.LINK_URL = link.url;
  process.env.LINK_TOKEN = link.token;
  process.env.LINK_KIND = link.kind;
  return async () => { await link.stop(); };
};
