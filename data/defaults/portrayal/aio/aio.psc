<?xml version="1.0" encoding="UTF-8"?>
<!-- AIO symbols: the notice area and the notice name. -->
<symbol_set name="aio">
  <symbol name="AP_AOI_NOTICE" kind="area">
    <parameter name="WIDTH" default="0"/>
    <parameter name="COLOR" default="s52.CHMGD"/>
  </symbol>
  <symbol name="AOI_NAME" kind="text">
    <parameter name="STRING" default=""/>
    <parameter name="COLOR" default="s52.CHBLK"/>
    <parameter name="HALO" default="s52.DEPDW"/>
    <parameter name="SIZE" default="11"/>
  </symbol>
</symbol_set>
