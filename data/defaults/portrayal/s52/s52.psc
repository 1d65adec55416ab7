<?xml version="1.0" encoding="UTF-8"?>
<!-- S-52 symbols of our SDL: a line style and the query marks. -->
<symbol_set name="s52">
  <symbol name="LS" kind="line">
    <parameter name="WIDTH" default="1"/>
    <parameter name="COLOR" default="s52.CHBLK"/>
  </symbol>
  <symbol name="QUESMRK1" kind="point_query">
    <parameter name="COLOR" default="s52.CHMGD"/>
    <parameter name="SIZE" default="14"/>
  </symbol>
  <symbol name="LC_QUESMRK1" kind="line_query">
    <parameter name="COLOR" default="s52.CHMGD"/>
  </symbol>
</symbol_set>
